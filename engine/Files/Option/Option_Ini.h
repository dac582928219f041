// The two sections of "options.ini" that the engine reads itself. They change the command
// line's options (Options_Get) and the clock's sleep margin, except where the command line
// already decided ("-multivb", "-novb", "-manualvsync", "-sleepmargin").
#pragma once

class IniFile;

// Section "Windows": VertexBufferMethod, AlternateSyncMethod, SleepMargin.
void Options_ReadIniWindows(const IniFile& ini);
// The "Windows" section, then section "DEFAULT": the four orientation keys, Debug and Trace.
void Options_ReadIniDefault(const IniFile& ini);
