// 10,000 live particles per frame on the null device: the particle system's update and drawing
// against a plain struct-of-arrays loop doing the same arithmetic and writing the same quads.
//
//   Update_soa / Update_system   one step: ageing, the packing pass, speed, direction and angle
//                                increments, gravity, the two wiggles, size, the two-colour blend
//                                and the alpha over the life.
//   Draw_soa / Draw_system       each particle's angle and size wiggles, its colour word and the
//                                six vertices of its quad on the built-in disk texture, rotated;
//                                the batch is flushed at the end of the frame.
//   Frame_soa / Frame_system     both, as a frame runs them.
//
// Every particle lives far longer than the run, so the count stays at 10,000. After the runs the
// program prints each system benchmark as a multiple of its baseline, min / median / max.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Bench_RatioReporter.h"

#include "Files/Graphics/Graphics_BuiltinImage.h"
#include "Files/Graphics/Graphics_Main.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Support/Support_Random.h"
#include "Files/Support/Support_Thread.h"

namespace {

constexpr int32_t kBenchParticles = 10000;
constexpr int32_t kBenchLife = 100000000;
constexpr int kBenchRepetitions = 10;
constexpr double kBenchRadians = 3.14159265358979323846 / 180.0;

// The type every particle has, shared by both sides.
struct BenchType {
    float speedIncrement = 0.001f, directionIncrement = 0.5f, angleIncrement = 1.0f;
    float gravity = 0.01f, gravityDirection = 270.0f;
    float directionWiggle = 10.0f, speedWiggle = 0.5f, sizeWiggle = 0.1f, angleWiggle = 15.0f;
    float sizeIncrement = 0.0f;
    uint32_t colour1 = 0x0000FF, colour2 = 0xFF0000;
    float alpha1 = 1.0f, alpha2 = 0.5f, alpha3 = 0.0f;
};
const BenchType kBenchType;

float BenchWave(float t) { return (t > 2 ? 4 - t : t) - 1; }

// The plain loop's particles: one array per field.
struct BenchSoA {
    std::vector<int32_t> age, lifetime, phase;
    std::vector<float> x, y, xprevious, yprevious, speed, direction, angle, size, alpha;
    std::vector<uint32_t> colour;
    std::vector<uint8_t> alive;
    int32_t count = 0;

    void Fill() {
        count = kBenchParticles;
        age.assign(count, 0);
        lifetime.assign(count, kBenchLife);
        phase.resize(count);
        x.resize(count), y.resize(count), xprevious.resize(count), yprevious.resize(count);
        speed.assign(count, 1.0f), direction.resize(count), angle.assign(count, 0.0f);
        size.assign(count, 0.2f), alpha.assign(count, 1.0f), colour.assign(count, kBenchType.colour1);
        alive.assign(count, 1);
        for (int32_t i = 0; i < count; ++i) {
            x[i] = float(i % 640), y[i] = float(i % 480);
            direction[i] = float(i % 360);
            phase[i] = Random_Below(100000);
        }
    }

    void Update() {
        const BenchType& t = kBenchType;
        for (int32_t i = 0; i < count; ++i) {
            age[i] += 1;
            if (age[i] >= lifetime[i]) alive[i] = 0;
        }
        int32_t live = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (!alive[i]) continue;
            if (live != i) {
                age[live] = age[i], lifetime[live] = lifetime[i], phase[live] = phase[i];
                x[live] = x[i], y[live] = y[i], speed[live] = speed[i], direction[live] = direction[i];
                angle[live] = angle[i], size[live] = size[i], alpha[live] = alpha[i], colour[live] = colour[i];
                alive[live] = 1;
            }
            ++live;
        }
        count = live;
        for (int32_t i = 0; i < count; ++i) {
            xprevious[i] = x[i], yprevious[i] = y[i];
            speed[i] = std::max(0.0f, speed[i] + t.speedIncrement);
            direction[i] += t.directionIncrement;
            angle[i] += t.angleIncrement;
            const double d = double(direction[i]) * kBenchRadians, g = double(t.gravityDirection) * kBenchRadians;
            const double vx = std::cos(d) * speed[i] + std::cos(g) * t.gravity;
            const double vy = -std::sin(d) * speed[i] - std::sin(g) * t.gravity;
            speed[i] = float(std::sqrt(vx * vx + vy * vy));
            double heading = vx == 0 ? (vy > 0 ? 270.0 : 90.0) : -std::atan2(vy, vx) / kBenchRadians;
            while (heading < 0) heading += 360.0;
            while (heading >= 360.0) heading -= 360.0;
            direction[i] = float(heading);
            const float tD = float((age[i] + 3 * phase[i]) % 24) / 6.0f, tS = float((age[i] + 4 * phase[i]) % 20) / 5.0f;
            const double moved = (double(t.directionWiggle) * BenchWave(tD) + direction[i]) * kBenchRadians;
            const double at = double(t.speedWiggle) * BenchWave(tS) + speed[i];
            x[i] += float(std::cos(moved) * at);
            y[i] -= float(std::sin(moved) * at);
        }
        for (int32_t i = 0; i < count; ++i) {
            size[i] = std::max(0.0f, size[i] + t.sizeIncrement);
            const float life = float(age[i]) / float(lifetime[i]);
            colour[i] = Colour_Blend(t.colour1, t.colour2, life < 1 ? life : 1);
            const float h = 2.0f * life;
            alpha[i] = h < 1 ? (1 - h) * t.alpha1 + h * t.alpha2 : (2 - h) * t.alpha2 + (h - 1) * t.alpha3;
        }
    }

    void Draw(DeviceTexture* texture) const {
        const BenchType& t = kBenchType;
        const float z = GR_GetDrawDepth();
        for (int32_t i = 0; i < count; ++i) {
            const float a = (angle[i] + t.angleWiggle * BenchWave(float((age[i] + 2 * phase[i]) % 16) / 4.0f)) *
                            (3.1415927f / 180.0f);
            const float s = size[i] + t.sizeWiggle * BenchWave(float((age[i] + phase[i]) % 16) / 4.0f);
            int32_t alphaByte = int32_t(alpha[i] * 255.0f);
            alphaByte = alphaByte < 0 ? 0 : (alphaByte > 255 ? 255 : alphaByte);
            const uint32_t vertexColour = (colour[i] & 0xFFFFFFu) | uint32_t(alphaByte) << 24;
            const float x0 = float(int32_t(x[i])), y0 = float(int32_t(y[i]));
            const float dx = 32.0f * s, dy = 32.0f * s;
            const float c = std::cos(a), sn = std::sin(a);
            const float ox[4] = {-dx, dx, dx, -dx}, oy[4] = {-dy, -dy, dy, dy};
            float cx[4], cy[4];
            for (int32_t k = 0; k < 4; ++k) {
                cx[k] = x0 + ox[k] * c + oy[k] * sn;
                cy[k] = y0 - ox[k] * sn + oy[k] * c;
            }
            auto* v = static_cast<VertexTextured*>(GR_Batch_AllocVertices(kPrimTriangleList, texture, kVertexTextured, 6));
            v[0] = {0, 0, vertexColour, cx[0], cy[0], z};
            v[1] = {1, 0, vertexColour, cx[1], cy[1], z};
            v[2] = {1, 1, vertexColour, cx[2], cy[2], z};
            v[3] = v[2];
            v[4] = {0, 1, vertexColour, cx[3], cy[3], z};
            v[5] = v[0];
        }
    }
};

// The null device, the shape textures and a system of 10,000 particles of the bench type.
class ParticleBench {
public:
    ParticleBench() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Thread_SetMainMarker(1);
        GR_D3D_Display().driverTypes = {gpu::DriverType::Null};
        GR_Init(nullptr, 640, 480, 0);
        Random_SetSeed(7);
        Particles_CreateTextures();
        m_disk = BuiltinImage_CreateTexture(2);
        const BenchType& t = kBenchType;
        const int32_t type = ParticleType_Create();
        ParticleType_SetShape(type, 1);
        ParticleType_SetLife(type, kBenchLife, kBenchLife);
        ParticleType_SetSize(type, 0.2f, 0.2f, t.sizeIncrement, t.sizeWiggle);
        ParticleType_SetSpeed(type, 1, 1, t.speedIncrement, t.speedWiggle);
        ParticleType_SetDirection(type, 0, 360, t.directionIncrement, t.directionWiggle);
        ParticleType_SetOrientation(type, 0, 0, t.angleIncrement, t.angleWiggle, false);
        ParticleType_SetGravity(type, t.gravity, t.gravityDirection);
        ParticleType_SetColour2(type, int32_t(t.colour1), int32_t(t.colour2));
        ParticleType_SetAlpha3(type, t.alpha1, t.alpha2, t.alpha3);
        m_system = ParticleSystem_Create(-1, true);
        for (int32_t i = 0; i < kBenchParticles; ++i) {
            ParticleSystem_CreateParticles(m_system, float(i % 640), float(i % 480), type, 1);
        }
        m_soa.Fill();
    }
    ~ParticleBench() {
        Particles_Shutdown();
        GR_D3D_DeleteTexture(m_disk);
        GR_D3D_Shutdown();
        GR_Texture_FreeAll();
        Thread_SetMainMarker(0);
    }
    bool Ready() const { return GR_D3D_Device != nullptr && m_disk != nullptr; }

    int32_t m_system = -1;
    DeviceTexture* m_disk = nullptr;
    BenchSoA m_soa;
};

template <typename Body>
void ParticleBench_Run(benchmark::State& state, Body body) {
    ParticleBench bench;
    if (!bench.Ready()) {
        state.SkipWithError("no null device");
        return;
    }
    for (auto _ : state) body(bench);
    state.counters["particles"] = double(ParticleSystem_Count(bench.m_system));
}

void Update_soa(benchmark::State& state) {
    ParticleBench_Run(state, [](ParticleBench& b) {
        b.m_soa.Update();
        benchmark::DoNotOptimize(b.m_soa.x.data());
    });
}
void Update_system(benchmark::State& state) {
    ParticleBench_Run(state, [](ParticleBench& b) { ParticleSystem_Update(b.m_system); });
}
void Draw_soa(benchmark::State& state) {
    ParticleBench_Run(state, [](ParticleBench& b) {
        b.m_soa.Draw(b.m_disk);
        GR_Batch_Flush();
    });
}
void Draw_system(benchmark::State& state) {
    ParticleBench_Run(state, [](ParticleBench& b) {
        ParticleSystem_Draw(b.m_system);
        GR_Batch_Flush();
    });
}
void Frame_soa(benchmark::State& state) {
    ParticleBench_Run(state, [](ParticleBench& b) {
        b.m_soa.Update();
        b.m_soa.Draw(b.m_disk);
        GR_Batch_Flush();
    });
}
void Frame_system(benchmark::State& state) {
    ParticleBench_Run(state, [](ParticleBench& b) {
        ParticleSystem_Update(b.m_system);
        ParticleSystem_Draw(b.m_system);
        GR_Batch_Flush();
    });
}

}  // namespace

BENCHMARK(Update_soa)->Unit(benchmark::kMillisecond);
BENCHMARK(Update_system)->Unit(benchmark::kMillisecond);
BENCHMARK(Draw_soa)->Unit(benchmark::kMillisecond);
BENCHMARK(Draw_system)->Unit(benchmark::kMillisecond);
BENCHMARK(Frame_soa)->Unit(benchmark::kMillisecond);
BENCHMARK(Frame_system)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kBenchRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("Update_soa", "Null device, the update as a multiple of the plain loop:", "Update_");
    reporter.PrintRatios("Draw_soa", "Null device, the drawing as a multiple of the plain loop:", "Draw_");
    reporter.PrintRatios("Frame_soa", "Null device, update and drawing as a multiple of the plain loop:", "Frame_");
    benchmark::Shutdown();
    return 0;
}
