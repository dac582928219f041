// Logging and tracing. Every debug line of the game goes through show_debug_message_track and
// every room change by index through room_goto_track. trace writes the time-stamped line and,
// on a desktop run in debug mode, appends the bare message to the log file "trace_logs";
// trace_callstack adds the call stack to the line and trace_error raises the message.
#include "game/09_startup/Startup.h"
#include "game/43_localisation/Localisation.h"
#include "game/shared/Shared.h"

using tsl::global;
using tsl::Value;

namespace {

constexpr const char* kTraceLogFile = "trace_logs";
constexpr const char* kTraceGap = "    ";

// The arguments' texts joined without a separator.
Value TraceMessage(const tsl::Args& args) {
    Value message = "";
    for (int i = 0; i < args.Count(); ++i) message += fn::string(args[i]);
    return message;
}

// The clock in milliseconds, right-aligned in eight characters (wider when it needs more).
Value TraceStamp() { return fn::string_format(global[g::current_time], 8, 0); }

// The log file is kept only on a desktop run in debug mode: the master controller must exist
// before the debug flag is read at all.
bool TraceLogWanted() {
    if (!fn::instance_exists(game::oMASTER)) return false;
    if (!global[g::DEBUG]) return false;
    return global[g::current_console] == 0;
}

// Appends the message as one line, creating the file when missing. A file that cannot be
// opened gets nothing: writing or closing through the failed handle would raise an error, and a
// log line must not end the game.
void TraceAppendToLog(const Value& message) {
    const Value file = fn::file_exists(kTraceLogFile) ? fn::file_text_open_append(kTraceLogFile)
                                                       : fn::file_text_open_write(kTraceLogFile);
    if (!(file > 0)) return;
    fn::file_text_write_string(file, message + "\n");
    fn::file_text_close(file);
}

}  // namespace

TSL_SCRIPT(trace) {
    const Value message = TraceMessage(args);
    fn::show_debug_message_track(TraceStamp() + kTraceGap + message);
    if (TraceLogWanted()) TraceAppendToLog(message);
    return message;
}

TSL_SCRIPT(trace_callstack) {
    const Value message = TraceMessage(args);
    fn::show_debug_message_track(TraceStamp() + kTraceGap + message + kTraceGap +
                                 fn::string(fn::debug_get_callstack_safe()));
    return message;
}

// show_error does not return: nothing after it runs.
TSL_SCRIPT(trace_error) {
    const Value message = TraceMessage(args);
    fn::show_debug_message_track(TraceStamp() + kTraceGap + message);
    fn::show_error(message + "\n ", 0);
    return tsl::undefined;
}

// The game's diagnostics take the call stack as an empty array (a new one each call).
TSL_SCRIPT(debug_get_callstack_safe) { return tsl::MakeArray({}); }

TSL_SCRIPT(show_debug_message_track) {
    fn::show_debug_message(args[0]);
    return tsl::undefined;
}

TSL_SCRIPT(room_goto_track) {
    fn::room_goto(args[0]);
    return tsl::undefined;
}

TSL_SCRIPT_NAMED(assert_, "assert") { return tsl::undefined; }

TSL_SCRIPT_NAMED(mirel, "__mirel") { return tsl::undefined; }
