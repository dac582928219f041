#include "Files/TimeLine/TimeLine_Event.h"

#include "Files/Code/Code_Entry.h"
#include "Files/IO/IO_GameFile.h"

namespace {

constexpr uint32_t kActionRecordOffset = 4;  // in a timeline moment's event record
constexpr uint32_t kActionCodeIndex = 32;    // in an action record

bool g_ArgumentRelative = false;

// Restores the relative flag however the event's code ends.
class ArgumentRelativeScope {
  public:
    ArgumentRelativeScope() : m_saved(g_ArgumentRelative) { g_ArgumentRelative = false; }
    ~ArgumentRelativeScope() { g_ArgumentRelative = m_saved; }
    ArgumentRelativeScope(const ArgumentRelativeScope&) = delete;
    ArgumentRelativeScope& operator=(const ArgumentRelativeScope&) = delete;

  private:
    bool m_saved;
};

}  // namespace

CEvent::~CEvent() {
    delete m_code;
}

bool CEvent::LoadFromChunk(const GameFileImage& file, uint32_t eventRecord) {
    uint32_t action = 0;
    if (!file.ReadU32(uint64_t{eventRecord} + kActionRecordOffset, action)) return false;
    return LoadFromAction(file, action);
}

bool CEvent::LoadFromAction(const GameFileImage& file, uint32_t actionRecord) {
    if (actionRecord == 0) {
        SetCodeIndex(-1);
        return true;
    }
    int32_t codeIndex = -1;
    if (!file.ReadS32(uint64_t{actionRecord} + kActionCodeIndex, codeIndex)) return false;
    SetCodeIndex(codeIndex);
    return true;
}

void CEvent::SetCodeIndex(int32_t codeIndex) {
    delete m_code;
    m_code = nullptr;
    const CodeSwitches& switches = Code_Switches();
    if ((switches.codeObjectsInUse || switches.compiledInUse) && codeIndex != -1) {
        m_code = new CCode(codeIndex, 1);
    }
}

bool CEvent::Execute(CInstance* self, CInstance* other) {
    ArgumentRelativeScope relative;
    ScopedRValue result;
    return Code_Execute(self, other, m_code, &result.value, 0);
}

bool Event_GetArgumentRelative() {
    return g_ArgumentRelative;
}
void Event_SetArgumentRelative(bool relative) {
    g_ArgumentRelative = relative;
}
