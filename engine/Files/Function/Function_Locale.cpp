#include "Files/Function/Function_Locale.h"

#include <langinfo.h>
#include <strings.h>

#include <cstdlib>
#include <string>

namespace {

locale_t NewLocale(const char* name) { return newlocale(LC_ALL_MASK, name, locale_t{}); }

bool HasUtf8Characters(locale_t locale) {
    const char* codeset = nl_langinfo_l(CODESET, locale);
    return codeset != nullptr &&
           (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
}

locale_t MakeUserLocale(LocalePurpose purpose) {
    locale_t locale = NewLocale("");
    if (locale == locale_t{}) locale = NewLocale("C.UTF-8");
    if (locale == locale_t{}) locale = NewLocale("C");
    if (purpose == LocalePurpose::CaseMapping && !HasUtf8Characters(locale)) {
        // newlocale takes over the base object on success and leaves it alone on failure.
        const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale);
        if (utf8 != locale_t{}) locale = utf8;
    }
    return locale;
}

// What the environment says about the locale of one purpose.
std::string EnvironmentKey(LocalePurpose purpose) {
    std::string key;
    const char* names[] = {"LC_ALL", purpose == LocalePurpose::CaseMapping ? "LC_CTYPE" : "LC_TIME",
                           "LANG"};
    for (const char* name : names) {
        const char* value = std::getenv(name);
        key += value != nullptr ? value : "";
        key += '\n';
    }
    return key;
}

// One thread's locale object of one purpose, remade when the environment changes.
struct CachedLocale {
    ~CachedLocale() {
        if (locale != locale_t{}) freelocale(locale);
    }
    locale_t locale = locale_t{};
    std::string key;
};

}  // namespace

locale_t Locale_GetUser(LocalePurpose purpose) {
    thread_local CachedLocale cached[2];
    CachedLocale& entry = cached[purpose == LocalePurpose::CaseMapping ? 0 : 1];
    std::string key = EnvironmentKey(purpose);
    if (entry.locale == locale_t{} || key != entry.key) {
        if (entry.locale != locale_t{}) freelocale(entry.locale);
        entry.locale = MakeUserLocale(purpose);
        entry.key = std::move(key);
    }
    return entry.locale;
}
