// The unit record and its definers: define_unit_with_portrait creates a type's 34-slot record,
// stores it in global.unit_map and fills it with the arguments and the defaults; define_unit
// gives all three portraits the placeholder sprite; the setters change single slots of an
// existing record and stop the game for a type that has none.
#include "game/shared/Definitions_Record.h"

using tsl::global;
using tsl::Value;

namespace {

// Writes one slot of the record in place: the map holds the same array.
void UnitRecordWrite(const Value& record, int slot, const Value& value) { fn::array_set(record, slot, value); }

}  // namespace

TSL_SCRIPT(define_unit_with_portrait) {
    // The record is stored before it is filled: the map holds the array itself.
    Value record = fn::array_create(unit_slot::count, tsl::undefined);
    fn::ds_map_set(global[g::unit_map], args[0], record);
    for (int slot = unit_slot::name; slot <= unit_slot::portrait_win; ++slot) record[slot] = args[slot + 1];
    record[unit_slot::dialogue] = "";
    record[unit_slot::dunter_davira_first] = 1;
    record[unit_slot::dunter_davira_second] = 0;
    record[unit_slot::item_attack_boost_amount] = 0;
    record[unit_slot::item_attack_boost] = 0;
    record[unit_slot::durability_loss] = 1;
    record[unit_slot::effect_offset_x] = 0;
    record[unit_slot::effect_offset_y] = 0;
    record[unit_slot::show_damage_numbers] = 1;
    record[unit_slot::spawn_healing] = 0;
    record[unit_slot::electric] = 0;
    // Slot 20 (bomb) stays undefined until a type is made a bomb.
    record[unit_slot::block] = 0;
    record[unit_slot::undead] = 0;
    record[unit_slot::enemies_cant_destroy] = 0;
    record[unit_slot::bombproof] = 0;
    record[unit_slot::healing_item] = 0;
    record[unit_slot::doesnt_chain] = 0;
    record[unit_slot::mini_sprite] = spr::placeholder;
    record[unit_slot::davovo_davira_copyable] = 0;
    record[unit_slot::sfx_hurt] = snd::unit_default;
    record[unit_slot::sfx_death] = snd::unit_default;
    record[unit_slot::sfx_hurt_pitch] = 1;
    record[unit_slot::sfx_death_pitch] = 1;
    // Slot 33 (debug label) stays undefined until a label is set.
    return tsl::undefined;
}

TSL_SCRIPT(define_unit) {
    fn::define_unit_with_portrait(args[0], args[1], args[2], args[3], args[4], args[5], args[6], spr::placeholder,
                                  spr::placeholder, spr::placeholder);
    return tsl::undefined;
}

TSL_SCRIPT(define_unit_dialogue) {
    UnitRecordWrite(Definitions_RecordToChange(args[0]), unit_slot::dialogue, args[1]);
    return tsl::undefined;
}

// Slot 10 is set when either property is; slot 11 takes the second one as it comes.
TSL_SCRIPT(define_unit_dunter_davira_properties) {
    const Value record = Definitions_RecordToChange(args[0]);
    UnitRecordWrite(record, unit_slot::dunter_davira_first, args[1] || args[2] ? 1 : 0);
    UnitRecordWrite(record, unit_slot::dunter_davira_second, args[2]);
    return tsl::undefined;
}

TSL_SCRIPT(define_unit_item_attack_boost) {
    const Value record = Definitions_RecordToChange(args[0]);
    UnitRecordWrite(record, unit_slot::item_attack_boost, args[1]);
    UnitRecordWrite(record, unit_slot::item_attack_boost_amount, args[2]);
    return tsl::undefined;
}

TSL_SCRIPT(define_unit_durability_loss) {
    UnitRecordWrite(Definitions_RecordToChange(args[0]), unit_slot::durability_loss, args[1]);
    return tsl::undefined;
}

TSL_SCRIPT(define_unit_effect_offset) {
    const Value record = Definitions_RecordToChange(args[0]);
    UnitRecordWrite(record, unit_slot::effect_offset_x, args[1]);
    UnitRecordWrite(record, unit_slot::effect_offset_y, args[2]);
    return tsl::undefined;
}

TSL_SCRIPT(define_unit_show_damage_numbers) {
    UnitRecordWrite(Definitions_RecordToChange(args[0]), unit_slot::show_damage_numbers, args[1]);
    return tsl::undefined;
}

TSL_SCRIPT(define_unit_spawn_healing) {
    UnitRecordWrite(Definitions_RecordToChange(args[0]), unit_slot::spawn_healing, args[1]);
    return tsl::undefined;
}

TSL_SCRIPT(define_unit_electric) {
    UnitRecordWrite(Definitions_RecordToChange(args[0]), unit_slot::electric, args[1]);
    return tsl::undefined;
}

TSL_SCRIPT(define_unit_bomb) {
    UnitRecordWrite(Definitions_RecordToChange(args[0]), unit_slot::bomb, args[1]);
    return tsl::undefined;
}

TSL_SCRIPT(define_unit_block) {
    UnitRecordWrite(Definitions_RecordToChange(args[0]), unit_slot::block, args[1]);
    return tsl::undefined;
}

TSL_SCRIPT(define_unit_undead) {
    UnitRecordWrite(Definitions_RecordToChange(args[0]), unit_slot::undead, args[1]);
    return tsl::undefined;
}

TSL_SCRIPT(define_unit_enemies_cant_destroy) {
    UnitRecordWrite(Definitions_RecordToChange(args[0]), unit_slot::enemies_cant_destroy, args[1]);
    return tsl::undefined;
}

TSL_SCRIPT(define_unit_bombproof) {
    UnitRecordWrite(Definitions_RecordToChange(args[0]), unit_slot::bombproof, args[1]);
    return tsl::undefined;
}

TSL_SCRIPT(define_unit_healing_item) {
    UnitRecordWrite(Definitions_RecordToChange(args[0]), unit_slot::healing_item, args[1]);
    return tsl::undefined;
}

TSL_SCRIPT(define_unit_doesnt_chain) {
    UnitRecordWrite(Definitions_RecordToChange(args[0]), unit_slot::doesnt_chain, args[1]);
    return tsl::undefined;
}

TSL_SCRIPT(define_unit_mini_sprite) {
    UnitRecordWrite(Definitions_RecordToChange(args[0]), unit_slot::mini_sprite, args[1]);
    return tsl::undefined;
}

TSL_SCRIPT(define_unit_davovo_davira_copyable) {
    UnitRecordWrite(Definitions_RecordToChange(args[0]), unit_slot::davovo_davira_copyable, args[1]);
    return tsl::undefined;
}
