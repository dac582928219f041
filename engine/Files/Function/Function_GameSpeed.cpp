// game_set_speed and game_get_speed.
#include "Files/Function/Function_GameSpeed.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Support/Support_FrameTimer.h"

namespace {

constexpr double kSpeedMicrosPerSecond = 1000000.0;

}  // namespace

double GameSpeed_Get(int32_t kind) {
    const FrameTimer& timer = FrameTimer_Game();
    if (!(timer.GetFPSSetting() > 0)) return 0;
    const double fps = timer.GetFPS();
    return kind == GAME_SPEED_FPS ? fps : kSpeedMicrosPerSecond / fps;
}

void GameSpeed_Set(double value, int32_t kind) {
    if (value < 0) {
        Code_Error("game_set_speed() - game time can't run backwards");
        return;
    }
    double fps = 0;
    if (value > 0) {
        if (kind == GAME_SPEED_FPS) {
            fps = value;
        } else if (kind == GAME_SPEED_MICROSECONDS) {
            fps = kSpeedMicrosPerSecond / value;
        } else {
            return;
        }
    }
    FrameTimer_Game().SetFPS(fps);
}

QK_BUILTIN(F_game_set_speed) {
    CBuiltinArgs<2> a(argc, args);
    const double value = QKGetReal(a.Values(), 0);
    const int32_t kind = QKGetInt32(a.Values(), 1);
    GameSpeed_Set(value, kind);
}

// Registered with two arguments; reads the first only.
QK_BUILTIN(F_game_get_speed) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, GameSpeed_Get(QKGetInt32(a.Values(), 0)));
}
