// init_units: the unit table. It creates global.unit_map and the board size, defines every
// unit type (154 of them, numbered 0 to 157) family by family, then completes the records with
// the per-type properties and the hurt and death sounds. Which assets the sprite numbers denote
// belongs to the game-data file; which types share art, gibs and sounds is fixed here.
#include "game/19_units/Units.h"
#include "game/52_dialogue/Dialogue.h"
#include "game/72_console/Console.h"
#include "game/shared/Shared.h"

using tsl::global;
using tsl::Value;

namespace {

// Every unit type with its keys, hit points, attack and art, in the order the families are
// defined; the six debug labels follow their types' definitions.
void RosterDefineTypes() {
    fn::define_unit_with_portrait(0, "NAME_KEY", 0, 0, "DESC_KEY", spr::blessing, spr::gib_a, spr::idle(0), spr::hurt(0), spr::win(0));
    fn::define_unit_with_portrait(1, "NAME_MONEYBAG", 0, 0, "DESC_MONEYBAG", spr::unit(1), spr::gib_a, spr::idle(1), spr::hurt(1), spr::win(1));
    fn::define_unit_with_portrait(2, "NAME_WARDROBE_PILE", 1000, 0, "", spr::unit(2), spr::gib_a, spr::idle(2), spr::hurt(2), spr::win(2));
    fn::define_unit_with_portrait(3, "NAME_ZUDUVAV", 1000, 0, "DESC_ZUDUVAV", spr::unit(3), spr::gib_a, spr::idle(3), spr::hurt(3), spr::win(3));
    fn::define_unit(4, "", 1000, 0, "", spr::blessing, spr::gib_a);
    fn::define_unit(5, "", 0, 0, "", spr::placeholder, spr::gib_a);
    fn::define_unit_with_portrait(6, "NAME_CHEST", 5, 0, "", spr::unit(6), spr::gib_d, spr::idle(6), spr::hurt(6), spr::win(6));
    fn::define_unit_with_portrait(8, "NAME_KING_CHEST", 5, 0, "", spr::unit(8), spr::gib_d, spr::idle(6), spr::hurt(6), spr::win(6));
    fn::define_unit_with_portrait(9, "NAME_ZADIVER_CHEST", 5, 0, "", spr::unit(9), spr::gib_a, spr::idle(9), spr::hurt(9), spr::win(9));
    fn::define_unit_with_portrait(10, "NAME_ROREZORA_KING", 1000, 0, "DESC_ROREZORA_KING", spr::unit(10), spr::gib_a, spr::idle(10), spr::hurt(10), spr::win(10));
    fn::define_unit_with_portrait(11, "NAME_BOHTO", 1000, 0, "DESC_BOHTO", spr::unit(11), spr::gib_a, spr::idle(11), spr::hurt(11), spr::win(11));
    fn::define_unit(12, "NAME_SHRINE_SWAP", 1000, 0, "DESC_SHRINE_SWAP", spr::unit(12), spr::gib_a);
    fn::define_unit_with_portrait(13, "NAME_ZIVIDOV", 1000, 0, "DESC_GLIZTEM", spr::unit(13), spr::gib_a, spr::idle(13), spr::hurt(13), spr::win(13));
    fn::define_unit_with_portrait(14, "NAME_SHRINE", 1000, 0, "", spr::unit(14), spr::gib_a, spr::idle(14), spr::hurt(14), spr::win(14));
    fn::define_unit(15, "NAME_BLESSING", 1000, 0, "", spr::unit(15), spr::gib_a);
    fn::define_unit_with_portrait(60, "NAME_BOMB", 100000, 0, "DESC_BOMB", spr::unit(60), spr::gib_a, spr::idle(60), spr::hurt(60), spr::win(60));
    fn::define_unit_with_portrait(62, "NAME_ICE_BOMB", 0, 0, "DESC_ICE_BOMB", spr::unit(62), spr::gib_a, spr::idle(62), spr::hurt(62), spr::win(62));
    fn::define_unit_with_portrait(61, "NAME_FIRE_BOMB", 0, 0, "DESC_FIRE_BOMB", spr::unit(61), spr::gib_a, spr::idle(61), spr::hurt(61), spr::win(61));
    fn::define_unit_with_portrait(63, "NAME_ULTIMATE_BOMB", 0, 0, "DESC_ULTIMATE_BOMB", spr::unit(63), spr::gib_a, spr::idle(63), spr::hurt(63), spr::win(63));
    fn::define_unit(64, "NAME_MISKIN_BOMB", 0, 0, "DESC_MISKIN_BOMB", spr::unit(64), spr::gib_a);
    fn::define_unit(65, "", 1000, 0, "", spr::unit(65), spr::gib_a);
    fn::define_unit_with_portrait(29, "NAME_GARBAGE", 1, 0, "DESC_GARBAGE", spr::unit(29), spr::gib_b, spr::idle(29), spr::hurt(29), spr::win(29));
    fn::define_unit_with_portrait(30, "NAME_GROWTH_GEM", 0, 0, "DESC_GROWTH_GEM", spr::unit(30), spr::gib_a, spr::idle(30), spr::hurt(30), spr::win(30));
    fn::define_unit_with_portrait(32, "NAME_NPC_ZADIVER", 100000, 0, "", spr::unit(32), spr::gib_a, spr::idle(32), spr::hurt(32), spr::win(32));
    fn::define_unit_with_portrait(33, "NAME_NPC_ZIZOZ", 100000, 0, "DESC_NPC_ZIZOZ", spr::unit(33), spr::gib_a, spr::idle(33), spr::hurt(33), spr::win(33));
    fn::define_unit_with_portrait(34, "NAME_NPC_RODI", 100000, 0, "DESC_NPC_RODI", spr::unit(34), spr::gib_a, spr::idle(34), spr::hurt(34), spr::win(34));
    fn::define_unit_with_portrait(35, "NAME_NOT_A_THIEF", 100000, 0, "DESC_NOT_A_THIEF", spr::unit(35), spr::gib_a, spr::idle(35), spr::hurt(35), spr::win(35));
    fn::define_unit_with_portrait(36, "NAME_TATTERED_PORTRAIT", 100000, 0, "", spr::unit(36), spr::gib_a, spr::idle(36), spr::hurt(36), spr::win(36));
    fn::define_unit_with_portrait(37, "NAME_DIZIV_EQUIPMENT", 100000, 0, "", spr::unit(37), spr::gib_a, spr::idle(37), spr::hurt(37), spr::win(37));
    fn::define_unit_with_portrait(38, "NAME_DIZIV_DIAGRAMS", 100000, 0, "", spr::unit(38), spr::gib_a, spr::idle(38), spr::hurt(38), spr::win(38));
    fn::define_unit_with_portrait(39, "NAME_NPC_ZADIVER_TUTORIAL", 100000, 0, "", spr::unit(32), spr::gib_a, spr::idle(32), spr::hurt(32), spr::win(32));
    fn::define_unit_with_portrait(40, "NAME_NPC_DIZIV_TUTORIAL", 100000, 0, "", spr::unit(92), spr::gib_b, spr::idle(92), spr::hurt(92), spr::win(144));
    fn::define_unit_with_portrait(41, "NAME_NPC_TIP", 100000, 1, "", spr::unit(41), spr::gib_b, spr::idle(41), spr::hurt(41), spr::win(41));
    fn::define_unit_with_portrait(149, "NAME_SUPER_SKELETON", 100000, 2, "", spr::unit(149), spr::gib_b, spr::idle(149), spr::hurt(149), spr::win(149));
    fn::define_unit_with_portrait(42, "NAME_LOOPER", 100000, 1, "DESC_LOOPER", spr::unit(41), spr::gib_b, spr::idle(41), spr::hurt(41), spr::win(41));
    fn::define_unit_with_portrait(43, "NAME_ZADIVER_EXPLAINER", 100000, 1, "", spr::unit(43), spr::gib_b, spr::idle(43), spr::hurt(43), spr::win(43));
    fn::define_unit(44, "", 100000, 0, "", spr::unit(44), spr::gib_a);
    fn::defined_unit_set_debug(44, "CAMPFIRE");
    fn::define_unit(45, "", 100000, 0, "", spr::placeholder, spr::gib_a);
    fn::defined_unit_set_debug(45, "HIDDEN_WALL");
    fn::define_unit(46, "", 100000, 0, "", spr::placeholder, spr::gib_a);
    fn::defined_unit_set_debug(46, "ZIZOZ_SIGN");
    fn::define_unit_with_portrait(47, "NAME_NPC_ZIZOZ", 100000, 0, "DESC_NPC_ZIZOZ", spr::unit(33), spr::gib_a, spr::idle(33), spr::hurt(33), spr::win(33));
    fn::define_unit(48, "", 100000, 0, "", spr::unit(48), spr::gib_a);
    fn::defined_unit_set_debug(48, "TREE");
    fn::define_unit_with_portrait(50, "NAME_POTION", 0, 0, "DESC_POTION", spr::unit(50), spr::gib_f, spr::idle(50), spr::hurt(50), spr::win(50));
    fn::define_unit(51, "NAME_TURKEY", 0, 0, "DESC_TURKEY", spr::unit(51), spr::gib_f);
    fn::define_unit(52, "NAME_TURKEY_TRAY", 0, 0, "DESC_TURKEY_TRAY", spr::unit(52), spr::gib_a);
    fn::define_unit(53, "NAME_ZAP_WAND", 0, 0, "DESC_ZAP_WAND", spr::unit(53), spr::gib_a);
    fn::define_unit(54, "NAME_SMOKE_BOMB", 0, 0, "DESC_SMOKE_BOMB", spr::unit(54), spr::gib_a);
    fn::define_unit(58, "NAME_WILDCARD", 0, 0, "DESC_WILDCARD", spr::unit(58), spr::gib_a);
    fn::define_unit(55, "NAME_WAR_HORN", 0, 0, "DESC_WAR_HORN", spr::unit(55), spr::gib_a);
    fn::define_unit(56, "NAME_ROREZORA", 0, 0, "DESC_ROREZORA", spr::unit(56), spr::gib_a);
    fn::define_unit(57, "NAME_ROREZORA2", 0, 0, "DESC_ROREZORA2", spr::unit(57), spr::gib_a);
    fn::define_unit(59, "NAME_VUROVID", 0, 0, "DESC_VUROVID", spr::unit(59), spr::gib_a);
    fn::define_unit(67, "NAME_MIXING_TOP", 0, 0, "DESC_MIXING_TOP", spr::unit(67), spr::gib_a);
    fn::define_unit(66, "NAME_GEYSER", 0, 0, "DESC_GEYSER", spr::unit(66), spr::gib_a);
    fn::define_unit(68, "NAME_BOMBER", 0, 0, "DESC_BOMBER", spr::unit(68), spr::gib_a);
    fn::define_unit(69, "NAME_TRANSMOG", 0, 0, "DESC_TRANSMOG", spr::unit(69), spr::gib_a);
    fn::define_unit(70, "NAME_SPEAR", 0, 0, "DESC_SPEAR", spr::unit(70), spr::gib_a);
    fn::define_unit(71, "NAME_COLD_AXE", 0, 0, "DESC_COLD_AXE", spr::unit(71), spr::gib_a);
    fn::define_unit(72, "NAME_HEAT_AXE", 0, 0, "DESC_HEAT_AXE", spr::unit(72), spr::gib_a);
    fn::define_unit(73, "NAME_SHIELD", 0, 0, "DESC_SHIELD", spr::unit(73), spr::gib_a);
    fn::define_unit(74, "NAME_WHIP", 0, 0, "DESC_WHIP", spr::unit(74), spr::gib_a);
    fn::define_unit(75, "NAME_WOOD_BLADE", 0, 0, "DESC_WOOD_BLADE", spr::unit(75), spr::gib_d);
    fn::define_unit(76, "NAME_STEEL_BLADE", 0, 0, "DESC_STEEL_BLADE", spr::unit(76), spr::gib_d);
    fn::define_unit(77, "NAME_HERO_BLADE", 0, 0, "DESC_HERO_BLADE", spr::unit(77), spr::gib_d);
    fn::define_unit_with_portrait(17, "NAME_EXIT", 1000, 0, "", spr::unit(17), spr::gib_d, spr::idle(17), spr::hurt(17), spr::win(17));
    fn::define_unit_with_portrait(18, "DESC_EXIT", 1000, 0, "", spr::unit(17), spr::gib_d, spr::idle(17), spr::hurt(17), spr::win(17));
    fn::define_unit_with_portrait(19, "NAME_DOOR_SACRIFICE", 1000, 0, "DESC_DOOR_SACRIFICE", spr::unit(19), spr::gib_a, spr::idle(19), spr::hurt(19), spr::win(19));
    fn::define_unit_with_portrait(20, "NAME_MONEY_DOOR", 1000, 0, "DESC_MONEY_DOOR", spr::unit(19), spr::gib_a, spr::idle(20), spr::hurt(20), spr::win(20));
    fn::define_unit_with_portrait(21, "NAME_3KEY_DOOR", 1000, 0, "DESC_3KEY_DOOR", spr::unit(19), spr::gib_a, spr::idle(21), spr::hurt(21), spr::win(21));
    fn::define_unit_with_portrait(22, "NAME_CHALLENGE_DOOR", 1000, 0, "DESC_CHALLENGE_DOOR", spr::unit(19), spr::gib_a, spr::idle(22), spr::hurt(22), spr::win(22));
    fn::define_unit_with_portrait(23, "NAME_RETURN_PORTAL", 1000, 0, "", spr::unit(19), spr::gib_a, spr::idle(23), spr::hurt(23), spr::win(23));
    fn::define_unit_with_portrait(24, "???", 1, 0, "", spr::unit(24), spr::gib_a, spr::idle(24), spr::hurt(24), spr::win(24));
    fn::define_unit_with_portrait(25, "???", 1, 0, "", spr::unit(25), spr::gib_a, spr::idle(24), spr::hurt(24), spr::win(24));
    fn::define_unit_with_portrait(26, "NAME_RETURN_PORTAL", 0, 0, "", spr::unit(19), spr::gib_a, spr::idle(23), spr::hurt(23), spr::win(23));
    fn::define_unit(27, "", 100000, 0, "", spr::unit(27), spr::gib_a);
    fn::defined_unit_set_debug(27, "SHOP_ITEM");
    fn::define_unit(28, "", 100000, 0, "", spr::unit(28), spr::gib_a);
    fn::defined_unit_set_debug(28, "UNLOCKABLE_BLESSING");
    fn::define_unit_with_portrait(93, "NAME_BLORB", 1, 1, "DESC_BLORB", spr::unit(93), spr::gib_h, spr::idle(93), spr::hurt(93), spr::win(78));
    fn::define_unit_with_portrait(94, "NAME_LAVA_BLORB", 1, 1, "DESC_LAVA_BLORB", spr::unit(94), spr::gib_h, spr::idle(94), spr::hurt(94), spr::win(78));
    fn::define_unit_with_portrait(95, "NAME_VADADE", 3, 1, "DESC_VADADE", spr::unit(95), spr::gib_g, spr::idle(95), spr::hurt(95), spr::win(95));
    fn::define_unit_with_portrait(96, "NAME_VADADE_AIR", 3, 1, "DESC_VADADE_AIR", spr::unit(95), spr::gib_g, spr::idle(95), spr::hurt(95), spr::win(95));
    fn::define_unit_with_portrait(97, "NAME_BONECLANG", 3, 2, "", spr::unit(97), spr::gib_g, spr::idle(97), spr::hurt(97), spr::win(78));
    fn::define_unit_with_portrait(98, "NAME_BONECLANG", 3, 1, "", spr::unit(98), spr::gib_g, spr::idle(98), spr::hurt(98), spr::win(78));
    fn::define_unit_with_portrait(99, "NAME_ZUZER", 2, 1, "", spr::unit(99), spr::gib_f, spr::idle(99), spr::hurt(99), spr::win(78));
    fn::define_unit_with_portrait(100, "NAME_BEEDO", 4, 1, "", spr::unit(100), spr::gib_f, spr::idle(100), spr::hurt(100), spr::win(78));
    fn::define_unit_with_portrait(101, "NAME_RUSTEL_SLIME", 2, 2, "", spr::unit(101), spr::gib_f, spr::idle(101), spr::hurt(101), spr::win(101));
    fn::define_unit_with_portrait(102, "NAME_GOLDARMOR", 4, 1, "DESC_GOLDARMOR", spr::unit(102), spr::gib_b, spr::idle(102), spr::hurt(102), spr::win(78));
    fn::define_unit_with_portrait(103, "NAME_RIZURIRE", 8, 1, "DESC_RIZURIRE", spr::unit(103), spr::gib_c, spr::idle(103), spr::hurt(103), spr::win(78));
    fn::define_unit_with_portrait(104, "NAME_BLACK_RIZURIRE", 8, 1, "DESC_RIZURIRE", spr::unit(104), spr::gib_c, spr::idle(104), spr::hurt(104), spr::win(78));
    fn::define_unit_with_portrait(131, "NAME_YETI", 12, 1, "DESC_YETI", spr::unit(131), spr::gib_c, spr::idle(131), spr::hurt(131), spr::win(131));
    fn::define_unit_with_portrait(105, "NAME_ZEROZEROVIR", 3, 1, "DESC_ZEROZEROVIR", spr::unit(105), spr::gib_b, spr::idle(105), spr::hurt(105), spr::win(105));
    fn::define_unit_with_portrait(106, "NAME_VURUZOD", 2, 1, "DESC_VURUZOD", spr::unit(106), spr::gib_c, spr::idle(106), spr::hurt(106), spr::win(78));
    fn::define_unit_with_portrait(107, "NAME_DUNTERR", 3, 1, "", spr::unit(107), spr::gib_c, spr::idle(107), spr::hurt(107), spr::win(107));
    fn::define_unit_with_portrait(108, "NAME_SPINWULF", 5, 1, "", spr::unit(108), spr::gib_c, spr::idle(108), spr::hurt(108), spr::placeholder);
    fn::define_unit_with_portrait(109, "NAME_VIZIZORIVI", 1, 1, "DESC_VIZIZORIVI", spr::unit(109), spr::gib_c, spr::idle(109), spr::hurt(109), spr::win(78));
    fn::define_unit_with_portrait(110, "NAME_VIZIZORIVI", 1, 0, "DESC_VIZIZORIVI_PRIME", spr::unit(110), spr::gib_b, spr::idle(109), spr::hurt(109), spr::win(78));
    fn::define_unit_with_portrait(111, "NAME_VIZIZORIVI2", 1, 1, "DESC_VIZIZORIVI2", spr::unit(109), spr::gib_c, spr::idle(109), spr::hurt(109), spr::win(78));
    fn::define_unit_with_portrait(112, "NAME_VIZIZORIVI2", 1, 0, "DESC_VIZIZORIVI_PRIME2", spr::unit(110), spr::gib_b, spr::idle(109), spr::hurt(109), spr::win(78));
    fn::define_unit_with_portrait(113, "NAME_DIZOZUDADID", 3, 1, "DESC_DIZOZUDADID", spr::unit(113), spr::gib_c, spr::idle(113), spr::hurt(113), spr::win(78));
    fn::define_unit_with_portrait(114, "NAME_FAIRY", 4, 2, "DESC_FAIRY", spr::unit(114), spr::gib_c, spr::idle(114), spr::hurt(114), spr::win(114));
    fn::define_unit_with_portrait(115, "NAME_WASP", 3, 1, "DESC_WASP", spr::unit(115), spr::gib_c, spr::idle(115), spr::hurt(115), spr::win(115));
    fn::define_unit_with_portrait(116, "NAME_VARUREVE", 10, 1, "", spr::unit(116), spr::gib_c, spr::idle(116), spr::hurt(116), spr::win(116));
    fn::define_unit_with_portrait(117, "NAME_HERMITTACK", 5, 1, "DESC_HERMITTACK", spr::unit(117), spr::gib_b, spr::idle(117), spr::hurt(117), spr::win(78));
    fn::define_unit_with_portrait(124, "NAME_FLOATSOME", 3, 1, "DESC_FLOATSOME", spr::unit(124), spr::gib_b, spr::idle(124), spr::hurt(124), spr::win(124));
    fn::define_unit_with_portrait(125, "NAME_MAGNET_MONSTER", 4, 1, "DESC_MAGNET_MONSTER", spr::unit(124), spr::gib_b, spr::idle(124), spr::hurt(124), spr::win(124));
    fn::define_unit_with_portrait(126, "NAME_BOSS_DAVOVO_CLONE", 0, 0, "", spr::unit(90), spr::gib_b, spr::idle(90), spr::hurt(90), spr::win(90));
    fn::define_unit_with_portrait(122, "NAME_WHIRREL_RAT", 3, 1, "DESC_WHIRREL_RAT", spr::unit(122), spr::gib_b, spr::idle(122), spr::hurt(122), spr::win(78));
    fn::define_unit_with_portrait(123, "NAME_LAVA_SPOUT", 1, 1, "DESC_LAVA_SPOUT", spr::unit(123), spr::gib_b, spr::idle(123), spr::hurt(123), spr::win(123));
    fn::define_unit_with_portrait(118, "NAME_VEVUZO", 3, 1, "DESC_VEVUZO", spr::unit(118), spr::gib_c, spr::idle(118), spr::hurt(118), spr::win(78));
    fn::define_unit_with_portrait(119, "NAME_VEVUZO", 3, 1, "DESC_VEVUZO", spr::unit(119), spr::gib_c, spr::idle(118), spr::hurt(118), spr::win(78));
    fn::define_unit_with_portrait(120, "NAME_VEVUZO", 5, 1, "DESC_VEVUZO", spr::unit(120), spr::gib_c, spr::idle(120), spr::hurt(120), spr::win(120));
    fn::define_unit_with_portrait(121, "NAME_VEVUZO", 5, 1, "DESC_VEVUZO", spr::unit(121), spr::gib_c, spr::idle(120), spr::hurt(120), spr::win(120));
    fn::define_unit_with_portrait(127, "NAME_ZUVADEVOD", 5, 1, "DESC_ZUVADEVOD", spr::unit(127), spr::gib_c, spr::idle(127), spr::hurt(127), spr::win(127));
    fn::define_unit_with_portrait(128, "NAME_ICE_BLORB", 2, 1, "DESC_ICE_BLORB", spr::unit(128), spr::gib_b, spr::idle(128), spr::hurt(128), spr::win(128));
    fn::define_unit(129, "NAME_GUARDIAN_TOTEM", 1, 0, "DESC_GUARDIAN_TOTEM", spr::unit(129), spr::gib_b);
    fn::define_unit(130, "", 200, 1, "", spr::unit(94), spr::gib_b);
    fn::define_unit_with_portrait(133, "NAME_BOSS_TARROW_DAVIRA", 20, 1, "DESC_BOSS_TARROW_DAVIRA", spr::unit(78), spr::gib_b, spr::idle(78), spr::hurt(78), spr::win(78));
    fn::define_unit_with_portrait(134, "", 20, 1, "DESC_BOSS_AEGRIN_DAVIRA", spr::unit(78), spr::gib_b, spr::idle(78), spr::hurt(78), spr::win(78));
    fn::define_unit_with_portrait(135, "NAME_BOSS_ORRIN_DAVIRA", 20, 1, "DESC_BOSS_ORRIN_DAVIRA", spr::unit(82), spr::gib_b, spr::idle(82), spr::hurt(82), spr::win(82));
    fn::define_unit_with_portrait(136, "NAME_BOSS_GALDER_DAVIRA", 20, 1, "DESC_BOSS_GALDER_DAVIRA", spr::unit(83), spr::gib_b, spr::idle(83), spr::hurt(83), spr::win(83));
    fn::define_unit_with_portrait(137, "NAME_BOSS_MISKIN_DAVIRA", 20, 1, "DESC_BOSS_MISKIN_DAVIRA", spr::unit(84), spr::gib_b, spr::idle(84), spr::hurt(84), spr::win(84));
    fn::define_unit_with_portrait(138, "NAME_BOSS_LODAR_DAVIRA", 30, 1, "DESC_BOSS_LODAR_DAVIRA", spr::unit(79), spr::gib_b, spr::idle(79), spr::hurt(79), spr::win(79));
    fn::define_unit_with_portrait(139, "NAME_BOSS_COGWIN_DAVIRA", 20, 1, "DESC_BOSS_COGWIN_DAVIRA", spr::unit(85), spr::gib_b, spr::idle(85), spr::hurt(85), spr::win(85));
    fn::define_unit_with_portrait(148, "NAME_BOSS_COGWIN_MECH", 30, 1, "DESC_BOSS_COGWIN_MECH", spr::unit(148), spr::gib_b, spr::idle(85), spr::hurt(85), spr::win(85));
    fn::define_unit_with_portrait(140, "NAME_BOSS_DUNTER_DAVIRA", 30, 1, "DESC_BOSS_DUNTER_DAVIRA", spr::unit(80), spr::gib_b, spr::idle(80), spr::hurt(80), spr::win(80));
    fn::define_unit_with_portrait(145, "NAME_BOSS_RUSTEL_DAVIRA", 30, 1, "DESC_BOSS_RUSTEL_DAVIRA", spr::unit(89), spr::gib_b, spr::idle(89), spr::hurt(89), spr::win(89));
    fn::define_unit_with_portrait(141, "NAME_BOSS_WHIRREL_DAVIRA", 40, 1, "DESC_BOSS_WHIRREL_DAVIRA", spr::unit(86), spr::gib_b, spr::idle(86), spr::hurt(86), spr::win(86));
    fn::define_unit_with_portrait(142, "NAME_BOSS_FRENNIC_DAVIRA", 40, 1, "DESC_BOSS_FRENNIC_DAVIRA", spr::unit(87), spr::gib_b, spr::idle(87), spr::hurt(87), spr::win(87));
    fn::define_unit_with_portrait(143, "NAME_BOSS_DAVOVO_DAVIRA", 40, 1, "DESC_BOSS_DAVOVO_DAVIRA", spr::unit(90), spr::gib_b, spr::idle(90), spr::hurt(90), spr::win(90));
    fn::define_unit_with_portrait(144, "NAME_BOSS_DIZIV_DAVIRA", 50, 1, "DESC_BOSS_DIZIV_DAVIRA", spr::unit(92), spr::gib_b, spr::idle(92), spr::hurt(92), spr::win(144));
    fn::define_unit_with_portrait(146, "NAME_BOSS_VIRUZUVUDUD_DAVIRA", 50, 1, "DESC_BOSS_VIRUZUVUDUD_DAVIRA", spr::unit(146), spr::gib_b, spr::idle(146), spr::hurt(146), spr::win(146));
    fn::define_unit_with_portrait(132, "NAME_CLOAKED_FIGURE", 50, 1, "", spr::unit(132), spr::gib_b, spr::idle(132), spr::hurt(132), spr::win(132));
    fn::define_unit_with_portrait(147, "NAME_MEGABOSS", 50, 1, "", spr::unit(147), spr::gib_b, spr::idle(147), spr::hurt(147), spr::win(147));
    fn::define_unit_with_portrait(150, "NAME_DIRT", 1, 0, "", spr::unit(24), spr::gib_e, spr::idle(150), spr::hurt(150), spr::win(150));
    fn::define_unit_with_portrait(151, "NAME_DIRT", 1, 0, "", spr::unit(24), spr::gib_e, spr::idle(150), spr::hurt(150), spr::win(150));
    fn::define_unit_with_portrait(152, "NAME_STONE", 3, 0, "", spr::unit(25), spr::gib_e, spr::idle(152), spr::hurt(152), spr::win(152));
    fn::define_unit_with_portrait(153, "NAME_SNOW", 3, 0, "", spr::unit(153), spr::gib_e, spr::idle(153), spr::hurt(153), spr::win(153));
    fn::define_unit_with_portrait(154, "NAME_STEEL", 5, 0, "", spr::unit(154), spr::gib_e, spr::idle(29), spr::hurt(29), spr::win(29));
    fn::define_unit_with_portrait(155, "NAME_BOMB_BLOCK", 2, 0, "DESC_BOMB_BLOCK", spr::unit(155), spr::gib_e, spr::idle(155), spr::hurt(155), spr::win(155));
    fn::define_unit(156, "", 4, 0, "", spr::unit(25), spr::gib_e);
    fn::define_unit_with_portrait(78, "NAME_TARROW_DAVIRA", 5, 1, "DESC_TARROW_DAVIRA", spr::unit(78), spr::gib_b, spr::idle(78), spr::hurt(78), spr::win(78));
    fn::define_unit_with_portrait(82, "NAME_ORRIN_DAVIRA", 5, 1, "DESC_ORRIN_DAVIRA", spr::unit(82), spr::gib_b, spr::idle(82), spr::hurt(82), spr::win(82));
    fn::define_unit_with_portrait(83, "NAME_GALDER_DAVIRA", 5, 1, "DESC_GALDER_DAVIRA", spr::unit(83), spr::gib_b, spr::idle(83), spr::hurt(83), spr::win(83));
    fn::define_unit_with_portrait(84, "NAME_MISKIN_DAVIRA", 4, 1, "DESC_MISKIN_DAVIRA", spr::unit(84), spr::gib_b, spr::idle(84), spr::hurt(84), spr::win(84));
    fn::define_unit_with_portrait(79, "NAME_LODAR_DAVIRA", 5, 1, "DESC_LODAR_DAVIRA", spr::unit(79), spr::gib_b, spr::idle(79), spr::hurt(79), spr::win(79));
    fn::define_unit_with_portrait(85, "NAME_COGWIN_DAVIRA", 3, 1, "DESC_COGWIN_DAVIRA", spr::unit(85), spr::gib_b, spr::idle(85), spr::hurt(85), spr::win(85));
    fn::define_unit_with_portrait(80, "NAME_DUNTER_DAVIRA", 5, 1, "DESC_DUNTER_DAVIRA", spr::unit(80), spr::gib_b, spr::idle(80), spr::hurt(80), spr::win(80));
    fn::define_unit_with_portrait(86, "NAME_WHIRREL_DAVIRA", 5, 1, "DESC_WHIRREL_DAVIRA", spr::unit(86), spr::gib_b, spr::idle(86), spr::hurt(86), spr::win(86));
    fn::define_unit_with_portrait(87, "NAME_FRENNIC_DAVIRA", 5, 1, "DESC_FRENNIC_DAVIRA", spr::unit(87), spr::gib_b, spr::idle(87), spr::hurt(87), spr::win(87));
    fn::define_unit_with_portrait(88, "NAME_NOCTER_DAVIRA", 3, 1, "DESC_NOCTER_DAVIRA", spr::unit(88), spr::gib_b, spr::idle(88), spr::hurt(88), spr::win(88));
    fn::define_unit_with_portrait(89, "NAME_RUSTEL_DAVIRA", 5, 1, "DESC_RUSTEL_DAVIRA", spr::unit(89), spr::gib_b, spr::idle(89), spr::hurt(89), spr::win(89));
    fn::define_unit_with_portrait(90, "NAME_DAVOVO_DAVIRA", 5, 1, "DESC_DAVOVO_DAVIRA", spr::unit(90), spr::gib_b, spr::idle(90), spr::hurt(90), spr::win(90));
    fn::define_unit_with_portrait(91, "NAME_DAVOVO_DAVIRA", 1, 0, "DESC_DAVOVO_DAVIRA", spr::unit(90), spr::gib_b, spr::idle(90), spr::hurt(90), spr::win(90));
    fn::define_unit_with_portrait(81, "NAME_AEGRIN_DAVIRA", 4, 1, "DESC_AEGRIN_DAVIRA", spr::unit(81), spr::gib_b, spr::idle(81), spr::hurt(81), spr::win(81));
    fn::define_unit_with_portrait(92, "NAME_DIZIV_DAVIRA", 5, 1, "DESC_DIZIV_DAVIRA", spr::unit(92), spr::gib_b, spr::idle(92), spr::hurt(92), spr::idle(92));
    fn::define_unit(157, "", 1, 0, "", spr::unit(157), spr::gib_a);
}

// The properties that differ from the definers' defaults, setter by setter.
void RosterApplyProperties() {
    for (const int type : {60, 62, 63, 61, 64, 110, 112, 155}) fn::define_unit_dunter_davira_properties(type, 1, 1);
    for (const int type : {17,  18,  103, 104, 131, 118, 119, 120, 121, 45,  78,  82,  83,  84,  79,  85,  80,
                           86,  87,  88,  89,  90,  91,  92,  133, 46,  47,  134, 135, 136, 137, 138, 139, 148,
                           140, 141, 142, 143, 144, 145, 146, 147, 24,  25,  17,  23,  26,  38,  36,  37,  35,
                           40,  48,  65,  45,  3,   2,   44,  11,  34,  39,  40,  41,  42,  43,  13,  14,  12,
                           27,  149, 21,  19,  22,  20}) {
        fn::define_unit_dunter_davira_properties(type, 0, 0);
    }
    for (int type = 135; type <= 147; ++type) fn::define_unit_dialogue(type, fn::dialogue_cutscene_boss.AsValue());
    fn::define_unit_item_attack_boost(75, 1, 1);
    fn::define_unit_item_attack_boost(76, 1, 2);
    fn::define_unit_item_attack_boost(77, 1, 3);
    fn::define_unit_item_attack_boost(71, 1, 0);
    fn::define_unit_item_attack_boost(72, 1, 0);
    fn::define_unit_item_attack_boost(70, 1, 0);
    for (const int type : {6, 8, 0, 17, 9, 23, 27, 15}) fn::define_unit_durability_loss(type, 0);
    for (const int type : {133, 134, 135, 136, 137, 138, 139, 148, 140, 141, 142, 143, 144, 145, 146, 147}) {
        fn::define_unit_durability_loss(type, 3);
    }
    fn::define_unit_effect_offset(148, -96, 0);
    for (const int type : {4,  65, 44, 45, 46, 47, 48, 50, 51, 0,  1,  75, 76, 77, 72, 71, 73, 53, 54, 55, 56, 57,
                           58, 59, 66, 67, 68, 69, 70, 17, 18, 23, 26, 27, 28, 12, 13, 14, 15}) {
        fn::define_unit_show_damage_numbers(type, 0);
    }
    fn::define_unit_spawn_healing(78, 1);
    fn::define_unit_electric(106, 1);
    for (const int type : {60, 62, 63, 61, 110}) fn::define_unit_bomb(type, 1);
    for (const int type : {150, 151, 152, 153, 154, 155, 154, 156}) fn::define_unit_block(type, 1);
    fn::define_unit_block(24, 0);
    fn::define_unit_block(25, 0);
    fn::define_unit_block(29, 1);
    for (const int type : {97, 98, 149, 105, 130, 136}) fn::define_unit_undead(type, 1);
    for (const int type : {17, 23, 9, 6, 8, 18}) fn::define_unit_enemies_cant_destroy(type, 1);
    for (const int type : {17, 149, 0, 1, 23, 9, 6, 8, 18, 15, 119, 121}) fn::define_unit_bombproof(type, 1);
    for (const int type : {50, 51, 52}) fn::define_unit_healing_item(type, 1);
    for (const int type : {131, 103, 104, 149, 60, 62, 63, 61, 24, 25, 23, 129}) fn::define_unit_doesnt_chain(type, 1);
    fn::define_unit_doesnt_chain(30, 0);
    // Each knight has a mini sprite of its own, except that 91 shares 90's; 92 keeps the default.
    for (const int type : {78, 82, 83, 84, 79, 85, 80, 86, 87, 88, 89, 90, 91, 81}) {
        fn::define_unit_mini_sprite(type, spr::mini(type == 91 ? 90 : type));
    }
    fn::define_unit_davovo_davira_copyable(0, 0);
    fn::define_unit_davovo_davira_copyable(6, 0);
    for (const int type : {50, 51, 52, 30, 29, 53, 54, 58, 55, 56, 57, 59}) fn::define_unit_davovo_davira_copyable(type, 1);
    for (const int type : {67, 66, 68, 69}) fn::define_unit_davovo_davira_copyable(type, 0);
    for (const int type : {70,  71,  72,  73,  74,  75,  76,  77,  93,  94,  95,  96,  97,  98,  99,  100, 101, 102,
                           105, 106, 107, 108, 109, 110, 111, 112, 114, 115, 116, 117, 122, 123, 124, 127, 128, 130,
                           151, 153, 150, 152, 154, 155, 60,  61,  62,  63,  64}) {
        fn::define_unit_davovo_davira_copyable(type, 1);
    }
}

// Hurt and death sounds with their pitches: -1 keeps a sound as it is, undefined is pitch 1.
// The calls for 148 and 147 after the knight bosses' loop replace what the loop gave them.
void RosterApplySounds() {
    const Value keep = -1;
    const Value same = tsl::undefined;
    fn::define_unit_sfx(48, snd::hurt(48), keep, same, same);
    fn::define_unit_sfx(2, snd::hurt(2), keep, same, same);
    fn::define_unit_sfx(4, keep, snd::death(4), same, same);
    fn::define_unit_sfx(1, keep, snd::death(1), same, 1.25);
    fn::define_unit_sfx(99, snd::critter_hit, snd::critter_death, same, same);
    fn::define_unit_sfx(100, snd::critter_hit, snd::critter_death, same, same);
    fn::define_unit_sfx(93, snd::blorb, snd::blorb, same, same);
    fn::define_unit_sfx(94, snd::blorb, snd::blorb, 0.4, 0.4);
    fn::define_unit_sfx(128, snd::blorb, snd::blorb, 1.6, 1.6);
    fn::define_unit_sfx(101, snd::block_hit, snd::block_break, 0.8, 0.8);
    fn::define_unit_sfx(97, snd::bones_hit, snd::bones_break, same, same);
    fn::define_unit_sfx(98, snd::bones_hit, snd::bones_break, same, same);
    fn::define_unit_sfx(116, snd::gem_break, snd::death(116), same, same);
    fn::define_unit_sfx(114, snd::hurt(114), snd::death(114), same, same);
    fn::define_unit_sfx(118, snd::beast_hit, snd::vevuzo_death, same, same);
    fn::define_unit_sfx(120, snd::beast_hit, snd::vevuzo_death, same, same);
    fn::define_unit_sfx(119, snd::beast_hit, snd::vevuzo_death, same, same);
    fn::define_unit_sfx(121, snd::beast_hit, snd::vevuzo_death, same, same);
    fn::define_unit_sfx(103, snd::hurt(103), snd::death(103), same, same);
    fn::define_unit_sfx(117, snd::hurt(117), snd::death(117), same, same);
    fn::define_unit_sfx(127, snd::hurt(127), snd::death(127), same, same);
    fn::define_unit_sfx(102, snd::armour_hit, snd::death(102), same, same);
    fn::define_unit_sfx(105, snd::hurt(105), snd::death(105), same, same);
    fn::define_unit_sfx(64, snd::miskin_bomb, snd::miskin_bomb, same, same);
    fn::define_unit_sfx(122, snd::hurt(122), snd::death(122), same, same);
    fn::define_unit_sfx(109, snd::vizizorivi_hit, snd::vizizorivi_death, same, same);
    fn::define_unit_sfx(111, snd::vizizorivi_hit, snd::vizizorivi_death, same, same);
    fn::define_unit_sfx(110, snd::vizizorivi_hit, snd::vizizorivi_death, same, same);
    fn::define_unit_sfx(112, snd::vizizorivi_hit, snd::vizizorivi_death, same, same);
    fn::define_unit_sfx(115, snd::hurt(115), snd::death(115), same, same);
    fn::define_unit_sfx(131, snd::giant_hit, snd::death(131), same, same);
    fn::define_unit_sfx(106, snd::hurt(106), snd::death(106), same, same);
    fn::define_unit_sfx(124, snd::hurt(124), snd::death(124), 0.8, 1.3);
    fn::define_unit_sfx(113, snd::armour_hit, snd::death(113), 1.3, same);
    fn::define_unit_sfx(108, snd::beast_hit, snd::death(108), 1.2, same);
    fn::define_unit_sfx(107, snd::critter_hit, snd::death(107), 1.2, same);
    fn::define_unit_sfx(123, snd::critter_hit, snd::death(123), 1.2, same);
    fn::define_unit_sfx(30, snd::gem_hit, snd::gem_break, 1.15, 1.15);
    fn::define_unit_sfx(150, snd::dirt, snd::dirt, same, same);
    fn::define_unit_sfx(29, snd::block_hit, snd::block_break, same, same);
    fn::define_unit_sfx(152, snd::stone_hit, snd::stone_break, same, same);
    fn::define_unit_sfx(151, snd::sand, snd::sand, same, same);
    fn::define_unit_sfx(154, snd::gem_hit, snd::metal_hit, same, same);
    fn::define_unit_sfx(155, snd::gem_hit, snd::metal_hit, same, same);
    fn::define_unit_sfx(153, snd::stone_hit, snd::stone_break, same, same);
    fn::define_unit_sfx(149, snd::bones_hit, snd::bones_break, 0.7, 0.7);
    for (int type = 133; type <= 148; ++type) fn::define_unit_sfx(type, snd::unit_default, snd::boss_death, 1.5, 1);
    fn::define_unit_sfx(148, snd::metal_hit, snd::death(148), 0.7, 0.7);
    fn::define_unit_sfx(147, snd::giant_hit, snd::death(147), 0.4, same);
    fn::define_unit_sfx(10, snd::shrine_keeper, snd::shrine_keeper, same, same);
    fn::define_unit_sfx(11, snd::shrine_keeper, snd::shrine_keeper, same, same);
}

}  // namespace

TSL_SCRIPT(init_units) {
    global[g::unit_map] = fn::ds_map_create();
    global[g::grid_width] = 8;
    global[g::grid_height] = 9;
    RosterDefineTypes();
    RosterApplyProperties();
    RosterApplySounds();
    return tsl::undefined;
}
