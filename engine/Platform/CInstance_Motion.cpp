// An instance's own motion: speed and direction kept consistent with hspeed and vspeed, and the
// per-step friction and gravity.
#include <cmath>

#include "Files/Run/Run_SpatialIndex.h"
#include "Platform/CInstance.h"
#include "Files/Support/Support_SinglePi.h"

namespace {

// Values within 1e-4 of an integer become that integer, so that sums of sines and cosines land
// on whole pixels.
float SnapToInteger(float value) {
    const float nearest = std::nearbyint(value);
    return std::fabs(value - nearest) < 1e-4f ? nearest : value;
}

}  // namespace

void CInstance::UpdateHVFromSpeed() {
    const float r = m_direction * kSinglePi / 180.0f;
    m_hspeed = SnapToInteger(std::cos(r) * m_speed);
    m_vspeed = SnapToInteger(-std::sin(r) * m_speed);
    m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;
    Instance_QueueSpatialUpdate(this);
}

void CInstance::UpdateSpeedFromHV() {
    float direction = 0.0f;
    if (m_hspeed == 0.0f) {
        direction = m_vspeed > 0.0f ? 270.0f : (m_vspeed < 0.0f ? 90.0f : 0.0f);
    } else {
        const double d = std::atan2(static_cast<double>(m_vspeed), static_cast<double>(m_hspeed)) *
                         180.0 / static_cast<double>(kSinglePi);
        direction = static_cast<float>(d <= 0.0 ? -d : 360.0 - d);
    }
    m_direction = std::fmod(SnapToInteger(direction), 360.0f);
    m_speed = SnapToInteger(std::sqrt(m_hspeed * m_hspeed + m_vspeed * m_vspeed));
    m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;
    Instance_QueueSpatialUpdate(this);
}

void CInstance::SetDirection(float direction) {
    float wrapped = std::fmod(direction, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    m_direction = wrapped;
    UpdateHVFromSpeed();
}

void CInstance::SetSpeed(float speed) {
    if (speed == m_speed) return;
    m_speed = speed;
    UpdateHVFromSpeed();
}

void CInstance::SetHSpeed(float hspeed) {
    if (hspeed == m_hspeed) return;
    m_hspeed = hspeed;
    UpdateSpeedFromHV();
}

void CInstance::SetVSpeed(float vspeed) {
    if (vspeed == m_vspeed) return;
    m_vspeed = vspeed;
    UpdateSpeedFromHV();
}

// Friction slows the speed towards zero without crossing it; gravity adds its vector to the
// motion.
void CInstance::ApplyFrictionGravity() {
    if (m_friction != 0.0f) {
        const float s = m_speed;
        const float n = s > 0.0f ? s - m_friction : s + m_friction;
        if ((s > 0.0f && n < 0.0f) || (s < 0.0f && n > 0.0f)) {
            m_speed = 0.0f;
            UpdateHVFromSpeed();
        } else if (s != 0.0f && n != s) {
            m_speed = n;
            UpdateHVFromSpeed();
        }
    }
    if (m_gravity != 0.0f) {
        const float r = m_gravityDirection * kSinglePi / 180.0f;
        m_hspeed += std::cos(r) * m_gravity;
        m_vspeed -= std::sin(r) * m_gravity;
        UpdateSpeedFromHV();
    }
}

void CInstance::AddMotion(float direction, float speed) {
    const float r = direction * kSinglePi / 180.0f;
    m_hspeed += std::cos(r) * speed;
    m_vspeed -= std::sin(r) * speed;
    UpdateSpeedFromHV();
}
