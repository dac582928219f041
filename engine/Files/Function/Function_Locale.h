// The user's locale for the builtins that follow the user's regional settings.
//
// Case mapping and date texts use the locale the environment names (LC_ALL, then LC_CTYPE or
// LC_TIME, then LANG), as the C library reads it for the empty locale name. They call the
// C library's *_l functions with a locale object of their own instead of switching the
// process's global locale, which other threads read at the same time.
#pragma once

#include <locale.h>

enum class LocalePurpose {
    // Wide-character classes and case mapping of UTF-8 script text. When the user's locale
    // has no UTF-8 character set (the plain "C" or "POSIX" locale, or a single-byte one), its
    // character classes come from "C.UTF-8", so letters beyond ASCII still map.
    CaseMapping,
    // Date and time texts ("%c", "%x", "%X").
    TimeText,
};

// The user's locale for that purpose; never null. A locale the environment names but the
// system lacks falls back to "C.UTF-8", then to "C". Making a locale object is slow, so each
// thread keeps the one it made until the environment names another; the object stays valid on
// the calling thread until its next call.
locale_t Locale_GetUser(LocalePurpose purpose);
