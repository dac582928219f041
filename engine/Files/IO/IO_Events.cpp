#include "Files/IO/IO_Events.h"
#include "Files/Animation/SkeletonAnimation_Class.h"
#include "Files/Animation/Sequence_Update.h"

#include "Files/Graphics/Graphics_WindowM.h"
#include "Files/IO/IO_Gesture.h"
#include "Files/IO/IO_Header.h"
#include "Files/IO/IO_Input.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventLists.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Object/Object_Passes.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Run/Run_Step.h"
#include "Files/Variable/Variable_InstanceEngine.h"
#include "Platform/CInstance.h"
#include "layers/input/Input_LegacyJoystick.h"

namespace {

constexpr int kKeyEventFirstKey = 8;
constexpr int32_t kKeyEventNoKey = 0;
constexpr int32_t kKeyEventAnyKey = 1;
constexpr int kMouseEventButtons = 3;  // buttons 4 and 5 raise no events

// Legacy joystick flags: bit 0 joystick 1 present, bit 1 joystick 2, bit 16 re-detect.
constexpr uint32_t kJoystickRedetect = 0x10000;
constexpr uint32_t kJoystickInitialFlags = kJoystickRedetect;
// Stick thresholds on the 0-65535 scale.
constexpr uint32_t kJoystickLow = 20000;
constexpr uint32_t kJoystickHigh = 44000;
constexpr int kJoystickLegacyButtons = 8;

struct MousePosition {
    float x = 0.0f;
    float y = 0.0f;
};
MousePosition g_mouseRoomPosition;
MousePosition g_mouseRoomPositionPrevious;

uint32_t g_joystickFlags = kJoystickInitialFlags;
bool g_joystickEventsKnown = false;
bool g_joystickEventsPresent = false;

bool MouseEventUnderMouse(CInstance* instance, void*) {
    return instance->CollidePoint(g_mouseRoomPosition.x, g_mouseRoomPosition.y, true);
}

bool MouseEventButtonActive(int button) {
    return IO_ButtonDown(button, 0) || IO_ButtonPressed(button, 0);
}

// Held buttons on the instances under the mouse and globally; "no button" when none is.
void MouseEventsHeld() {
    bool anyHeld = false;
    for (int button = 1; button <= kMouseEventButtons; ++button) {
        if (!MouseEventButtonActive(button)) continue;
        anyHeld = true;
        IO_InstanceMouseEvent(button - 1);
        Event_DispatchToAll(EVENT_MOUSE, 49 + button);
    }
    if (!anyHeld) IO_InstanceMouseEvent(EV_MOUSE_NO_BUTTON);
}

void MouseEventsPressed() {
    for (int button = 1; button <= kMouseEventButtons; ++button) {
        if (!IO_ButtonPressed(button, 0)) continue;
        IO_InstanceMouseEvent(3 + button);
        Event_DispatchToAll(EVENT_MOUSE, EV_GLOBAL_PRESS);
        Event_DispatchToAll(EVENT_MOUSE, 52 + button);
    }
}

void MouseEventsReleased() {
    for (int button = 1; button <= kMouseEventButtons; ++button) {
        if (!IO_ButtonReleased(button, 0)) continue;
        IO_InstanceMouseEvent(6 + button);
        Event_DispatchToAll(EVENT_MOUSE, EV_GLOBAL_RELEASE);
        Event_DispatchToAll(EVENT_MOUSE, 55 + button);
    }
}

// Visits the instances of the objects listed for a mouse event, the deactivated and destroyed
// ones left out.
template <typename Visit>
void MouseEventVisitListed(int32_t number, Visit visit) {
    for (int32_t i = 0; i < Object_EventListCount(EVENT_MOUSE, number); ++i) {
        const CObjectTS* record = Object_FindByIndex(Object_EventList(EVENT_MOUSE, number)[i]);
        if (record == nullptr) continue;
        const ObjectListWalk walk;
        for (ObjectInstanceNode* node = record->m_instances.first; node != nullptr;) {
            ObjectInstanceNode* next = node->next;
            CInstance* instance = node->instance;
            if (instance != nullptr &&
                (instance->m_instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED)) == 0)
                visit(instance);
            node = next;
        }
    }
}

// Each instance once: its creation value becomes the pass's, so that an instance listed for
// both events is updated once and one created during the update is left for the next frame.
// Counts the instances whose state changed to over (entered) and to not over (left).
struct MouseEnterLeaveChanges {
    int32_t entered = 0;
    int32_t left = 0;
};

void MouseEnterLeaveUpdate(int32_t number, int64_t pass, MouseEnterLeaveChanges& changes) {
    MouseEventVisitListed(number, [pass, &changes](CInstance* instance) {
        if (instance->m_creationPass >= pass) return;
        instance->m_creationPass = pass;
        const bool over = instance->CollidePoint(g_mouseRoomPosition.x, g_mouseRoomPosition.y, true);
        const int now = over ? 1 : 2;
        const int changed = (instance->m_mouseOverState & 3) ^ now;
        instance->m_mouseOverState = static_cast<uint8_t>((changed << 2) | now);
        if (changed != 0) ++(over ? changes.entered : changes.left);
    });
}

// True when every object listed for the leave event is listed for the enter event too, so the
// update of the enter list has already reached every instance of the leave list.
bool MouseEnterLeaveListsShared() {
    const int32_t enterCount = Object_EventListCount(EVENT_MOUSE, EV_MOUSE_ENTER);
    const int32_t* enter = Object_EventList(EVENT_MOUSE, EV_MOUSE_ENTER);
    const int32_t* leave = Object_EventList(EVENT_MOUSE, EV_MOUSE_LEAVE);
    for (int32_t i = 0; i < Object_EventListCount(EVENT_MOUSE, EV_MOUSE_LEAVE); ++i) {
        bool found = false;
        for (int32_t j = 0; j < enterCount && !found; ++j) found = enter[j] == leave[i];
        if (!found) return false;
    }
    return true;
}

// Enter: the state changed and is now 1 (bits 2 and 0); leave: changed and now 2 (bits 3 and 1).
bool MouseEventEntered(CInstance* instance, void*) { return (instance->m_mouseOverState & 0x5) == 0x5; }
bool MouseEventLeft(CInstance* instance, void*) { return (instance->m_mouseOverState & 0xA) == 0xA; }

// Whether any object has one of the legacy joystick's mouse events.
bool JoystickEventsInGame() {
    int32_t count = 0;
    for (int32_t base : {16, 31}) {
        for (int32_t n = base; n < base + 4; ++n) count += Object_EventListCount(EVENT_MOUSE, n);
        for (int32_t n = base + 5; n < base + 5 + kJoystickLegacyButtons; ++n)
            count += Object_EventListCount(EVENT_MOUSE, n);
    }
    return count > 0;
}

void JoystickEventsFor(int id, int32_t base) {
    LegacyJoystickPosition position;
    if (!Input_LegacyJoystickRead(id, position)) return;
    if (position.x < kJoystickLow) Event_DispatchToAll(EVENT_MOUSE, base);
    if (position.x > kJoystickHigh) Event_DispatchToAll(EVENT_MOUSE, base + 1);
    if (position.y < kJoystickLow) Event_DispatchToAll(EVENT_MOUSE, base + 2);
    if (position.y > kJoystickHigh) Event_DispatchToAll(EVENT_MOUSE, base + 3);
    for (int k = 0; k < kJoystickLegacyButtons; ++k) {
        if (position.buttons & (1u << k)) Event_DispatchToAll(EVENT_MOUSE, base + 5 + k);
    }
}

}  // namespace

void IO_KeyboardEvents() {
    const IOInputState& frame = IO_FrameState();
    bool held = false;
    bool pressed = false;
    bool released = false;
    for (int key = kKeyEventFirstKey; key < kIOKeyCount; ++key) {
        if (frame.keyDown[key] || frame.keyPressed[key]) {
            Event_DispatchToAll(EVENT_KEYBOARD, key);
            held = true;
        }
        if (frame.keyPressed[key]) {
            Event_DispatchToAll(EVENT_KEY_PRESS, key);
            pressed = true;
        }
        if (frame.keyReleased[key]) {
            Event_DispatchToAll(EVENT_KEY_RELEASE, key);
            released = true;
        }
    }
    Event_DispatchToAll(EVENT_KEYBOARD, held ? kKeyEventAnyKey : kKeyEventNoKey);
    Event_DispatchToAll(EVENT_KEY_PRESS, pressed ? kKeyEventAnyKey : kKeyEventNoKey);
    Event_DispatchToAll(EVENT_KEY_RELEASE, released ? kKeyEventAnyKey : kKeyEventNoKey);
}

void IO_InstanceMouseEvent(int32_t number) {
    Event_DispatchToAll(EVENT_MOUSE, number, MouseEventUnderMouse, nullptr);
}

void IO_MouseEnterLeave() {
    const int64_t updatePass = Event_BeginPass();
    MouseEnterLeaveChanges changes;
    MouseEnterLeaveUpdate(EV_MOUSE_ENTER, updatePass, changes);
    if (!MouseEnterLeaveListsShared()) MouseEnterLeaveUpdate(EV_MOUSE_LEAVE, updatePass, changes);
    // A dispatch that no instance would pass only moves the pass counter on.
    if (changes.entered > 0) {
        Event_DispatchToAll(EVENT_MOUSE, EV_MOUSE_ENTER, MouseEventEntered, nullptr);
    } else {
        Event_BeginPass();
    }
    if (changes.left > 0) {
        Event_DispatchToAll(EVENT_MOUSE, EV_MOUSE_LEAVE, MouseEventLeft, nullptr);
    } else {
        Event_BeginPass();
    }
}

void IO_MouseEvents() {
    // The window counts as visible for as long as it exists (window_get_visible answers 1).
    g_mouseRoomPositionPrevious = g_mouseRoomPosition;
    g_mouseRoomPosition.x = static_cast<float>(Window_GetMouseRoomX(0));
    g_mouseRoomPosition.y = static_cast<float>(Window_GetMouseRoomY(0));
    // New-format games see the held events after the press events.
    const bool newFormat = Header_LastReadVersion2();
    Gesture_Frame();
    if (!newFormat) MouseEventsHeld();
    MouseEventsPressed();
    if (newFormat) MouseEventsHeld();
    MouseEventsReleased();
    IO_MouseEnterLeave();
    if (IO_WheelUp(0)) Event_DispatchToAll(EVENT_MOUSE, EV_MOUSE_WHEEL_UP);
    if (IO_WheelDown(0)) Event_DispatchToAll(EVENT_MOUSE, EV_MOUSE_WHEEL_DOWN);
}

void IO_JoystickDetect() {
    if (!g_joystickEventsPresent) return;
    LegacyJoystickPosition unused;
    g_joystickFlags &= ~3u;
    if (Input_LegacyJoystickRead(0, unused)) g_joystickFlags |= 1u;
    if (Input_LegacyJoystickRead(1, unused)) g_joystickFlags |= 2u;
}

void IO_JoystickRequestDetect() { g_joystickFlags |= kJoystickRedetect; }

void IO_JoystickEvents() {
    if (Options_Get().noDirectInput) return;
    if (!g_joystickEventsKnown) {
        g_joystickEventsKnown = true;
        g_joystickEventsPresent = JoystickEventsInGame();
    }
    if (!g_joystickEventsPresent) return;
    if (g_joystickFlags & kJoystickRedetect) {
        g_joystickFlags &= ~kJoystickRedetect;
        IO_JoystickDetect();
    }
    if (g_joystickFlags & 1u) JoystickEventsFor(0, 16);
    if (g_joystickFlags & 2u) JoystickEventsFor(1, 31);
}

void IO_ResetEventState() {
    g_mouseRoomPosition = MousePosition{};
    g_mouseRoomPositionPrevious = MousePosition{};
    g_joystickFlags = kJoystickInitialFlags;
    g_joystickEventsKnown = false;
    g_joystickEventsPresent = false;
    Input_LegacyJoystickClose();
    Gesture_Reset();
}

int32_t IO_CurrentEventData() {
    const int32_t skeleton = SkeletonAnimation_CurrentEventData();
    if (skeleton >= 0) return skeleton;
    const int32_t sequence = SequenceEvents_EventData();
    return sequence >= 0 ? sequence : Gesture_CurrentEventData();
}

void IO_InstallEventPasses() {
    RunStepHooks hooks;
    hooks.keyboardEvents = IO_KeyboardEvents;
    hooks.joystickEvents = IO_JoystickEvents;
    hooks.mouseEvents = IO_MouseEvents;
    Run_SetStepHooks(hooks);
    EventMapSources maps;
    maps.eventData = IO_CurrentEventData;
    Variable_SetEventMapSources(maps);
}
