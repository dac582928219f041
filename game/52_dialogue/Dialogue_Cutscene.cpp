// dialogue_cutscene_boss: the knight bosses' dialogue. The unit table stores its script index;
// the cutscene itself is not built yet, so a call says so instead of doing something else.
#include "game/52_dialogue/Dialogue.h"

TSL_SCRIPT(dialogue_cutscene_boss) {
    fn::show_error("dialogue_cutscene_boss() - not available in this build", true);
    return tsl::undefined;
}
