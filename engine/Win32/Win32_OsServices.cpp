#include "Win32/Win32_OsServices.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <cstring>

#include "Files/Code/Code_Error.h"
#include "Files/Support/Support_Console.h"
#include "layers/os/Os_Display.h"
#include "layers/os/Os_Shell.h"

namespace {

constexpr double kOsServicesDefaultDpi = 96.0;

struct OsLanguageRow {
    int32_t identifier;
    const char* code;
};

// Primary language identifiers and their codes, searched in order: the first row with an
// identifier gives its code, so languages sharing an identifier answer alike.
constexpr OsLanguageRow kOsLanguageRows[] = {
    {54, "af"},   {28, "sq"},   {132, "gsw"}, {94, "am"},   {1, "ar"},    {43, "hy"},   {77, "as"},   {44, "az"},
    {109, "ba"},  {45, "eu"},   {35, "be"},   {69, "bn"},   {126, "br"},  {2, "bg"},    {146, "ku"},  {92, "chr"},
    {3, "ca"},    {4, "zh"},    {131, "co"},  {26, "hr"},   {5, "cs"},    {6, "da"},    {140, "prs"}, {101, "dv"},
    {19, "nl"},   {9, "en"},    {37, "et"},   {56, "fo"},   {100, "fil"}, {11, "fi"},   {12, "fr"},   {98, "fy"},
    {86, "gl"},   {55, "ka"},   {7, "de"},    {8, "el"},    {111, "kl"},  {71, "gu"},   {104, "ha"},  {117, "haw"},
    {13, "he"},   {57, "hi"},   {14, "hu"},   {15, "is"},   {112, "ig"},  {33, "id"},   {93, "iu"},   {60, "ga"},
    {52, "xh"},   {53, "zu"},   {16, "it"},   {17, "ja"},   {75, "kn"},   {63, "kk"},   {83, "kh"},   {134, "qut"},
    {135, "rw"},  {87, "kok"},  {18, "ko"},   {64, "ky"},   {84, "lo"},   {38, "lv"},   {39, "lt"},   {46, "dsb"},
    {110, "lb"},  {47, "mk"},   {62, "ms"},   {76, "ml"},   {58, "mt"},   {129, "mi"},  {122, "arn"}, {78, "mr"},
    {124, "moh"}, {80, "mn"},   {97, "ne"},   {20, "no"},   {130, "oc"},  {72, "or"},   {99, "ps"},   {21, "pl"},
    {22, "pt"},   {103, "ff"},  {70, "pa"},   {107, "quz"}, {24, "ro"},   {23, "rm"},   {25, "ru"},   {133, "sah"},
    {59, "smn"},  {79, "sa"},   {108, "nso"}, {50, "tn"},   {91, "si"},   {27, "sk"},   {36, "sl"},   {10, "es"},
    {65, "sw"},   {29, "sv"},   {90, "syr"},  {40, "tg"},   {95, "tzm"},  {73, "ta"},   {68, "tt"},   {74, "te"},
    {30, "th"},   {81, "bo"},   {115, "ti"},  {31, "tr"},   {66, "tk"},   {34, "uk"},   {46, "hsb"},  {32, "ur"},
    {128, "ug"},  {67, "uz"},   {3, "ca"},    {42, "vi"},   {82, "cy"},   {136, "wo"},  {120, "ii"},  {106, "yo"},
};

// Locale language codes that differ from the table's code for their identifier.
constexpr OsLanguageRow kOsLanguageAliases[] = {
    {26, "sr"}, {26, "bs"}, {20, "nb"}, {20, "nn"}, {83, "km"}, {100, "tl"},
};

std::string g_OsServicesOpener = "xdg-open";

// The user's locale as setlocale would pick it for messages.
const char* OsServices_UserLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

int32_t OsServices_IdentifierOf(const std::string& language) {
    for (const OsLanguageRow& row : kOsLanguageRows) {
        if (language == row.code) return row.identifier;
    }
    for (const OsLanguageRow& row : kOsLanguageAliases) {
        if (language == row.code) return row.identifier;
    }
    return -1;
}

double OsServices_Dpi(bool horizontal) {
    float x = 0.0f, y = 0.0f;
    if (!Os_GetDisplayDpi(0, x, y)) return kOsServicesDefaultDpi;
    const float value = horizontal ? x : y;
    return value > 0.0f ? value : kOsServicesDefaultDpi;
}

}  // namespace

double Display_GetDpiX() { return OsServices_Dpi(true); }
double Display_GetDpiY() { return OsServices_Dpi(false); }
int32_t Display_GetOrientation() { return 0; }
int32_t Platform_GetDeviceType() { return -1; }

bool Platform_IsNetworkConnected() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool connected = false;
    for (const ifaddrs* entry = list; entry != nullptr && !connected; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        connected = entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return connected;
}

std::string Platform_LanguageOfLocale(const char* locale) {
    if (locale == nullptr) return "--";
    const std::string text = locale;
    const std::string language = text.substr(0, text.find_first_of("_.@"));
    const int32_t identifier = OsServices_IdentifierOf(language);
    for (const OsLanguageRow& row : kOsLanguageRows) {
        if (row.identifier == identifier) return row.code;
    }
    return "--";
}

std::string Platform_GetLanguage() { return Platform_LanguageOfLocale(OsServices_UserLocale()); }

std::string Platform_RegionOfLocale(const char* locale) {
    if (locale == nullptr) return "";
    const std::string text = locale;
    const size_t start = text.find('_');
    if (start == std::string::npos || start > text.find_first_of(".@")) return "";
    const size_t end = text.find_first_of(".@", start + 1);
    const std::string territory = text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    return territory.substr(0, 9);
}

std::string Platform_GetRegion() { return Platform_RegionOfLocale(OsServices_UserLocale()); }

double Platform_VersionOfRelease(const char* release) {
    if (release == nullptr) return -1.0;
    char* end = nullptr;
    const long major = std::strtol(release, &end, 10);
    if (end == release || *end != '.' || major < 0 || major > 0x7FFF) return -1.0;
    const char* minorText = end + 1;
    const long minor = std::strtol(minorText, &end, 10);
    if (end == minorText || minor < 0 || minor > 0xFFFF) return -1.0;
    return static_cast<double>(major) * 65536.0 + static_cast<double>(minor);
}

double Platform_GetOSVersion() {
    utsname name{};
    if (uname(&name) != 0) return -1.0;
    return Platform_VersionOfRelease(name.release);
}

std::string OpenURL_FoldSlashes(const std::string& address) {
    std::string text = address;
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    std::string folded;
    folded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/' && !folded.empty() && folded.back() == '/') {
            // A second slash stays only as the pair right after a ':'.
            const size_t before = folded.size() - 1;
            const bool pairAfterColon = before > 0 && folded[before - 1] == ':';
            if (!pairAfterColon) continue;
            folded += c;
            // Further slashes of the run after "://" fold away.
            while (i + 1 < text.size() && text[i + 1] == '/') ++i;
            continue;
        }
        folded += c;
    }
    return folded;
}

int32_t OpenURL(const char* address) {
    const std::string folded = OpenURL_FoldSlashes(address != nullptr ? address : "");
    if (Os_OpenURLWith(g_OsServicesOpener.c_str(), folded)) return 0;
    Console_Debug().Output("OpenURL: ShellExecute failed.\n");
    Code_Error("Could not launch openUrl");
    return 1;
}

void OpenURL_SetOpener(const char* opener) { g_OsServicesOpener = opener != nullptr ? opener : "xdg-open"; }

std::string Platform_GetMachineGuid() {
    std::string id;
    return Os_GetMachineId(id) ? id : std::string("NOT SUPPORTED");
}

const char* Platform_GetDefaultUserName() { return "player"; }
