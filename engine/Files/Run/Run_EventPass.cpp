#include "Files/Run/Run_EventPass.h"

#include "Platform/CInstance.h"

int64_t g_EventPassCounter = 0;

bool EventPass_MadeAfter(const CInstance* instance, int64_t passStamp) {
    return instance->m_creationPass > passStamp;
}
