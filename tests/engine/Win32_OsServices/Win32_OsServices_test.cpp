// Language, region and version answers from locale and kernel texts, and opening addresses
// through a recording opener.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "Win32/Win32_OsServices.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "engine/Files/IO/IO_TempFolder.h"
#include "support/Test_Files.h"

namespace {

TEST(OsServices, LanguageOfLocaleFollowsTheTableAndItsSharedIdentifiers) {
    struct LanguageCase {
        const char* locale;
        const char* code;
    };
    for (const LanguageCase& c : {LanguageCase{"da_DK.UTF-8", "da"}, {"en_GB", "en"}, {"de", "de"},
                                  {"sr_RS@latin", "hr"}, {"bs_BA.UTF-8", "hr"}, {"hr_HR", "hr"},
                                  {"hsb_DE", "dsb"}, {"nb_NO.UTF-8", "no"}, {"nn_NO", "no"}, {"km_KH", "kh"},
                                  {"gd_GB.UTF-8", "--"}, {"C", "--"}, {"POSIX", "--"}, {"", "--"}}) {
        EXPECT_EQ(Platform_LanguageOfLocale(c.locale), c.code) << c.locale;
    }
    setenv("LC_ALL", "fi_FI.UTF-8", 1);
    EXPECT_EQ(Platform_GetLanguage(), "fi");
    EXPECT_EQ(Platform_GetRegion(), "FI");
    unsetenv("LC_ALL");
}

TEST(OsServices, RegionIsTheLocalesTerritory) {
    struct RegionCase {
        const char* locale;
        const char* region;
    };
    for (const RegionCase& c : {RegionCase{"da_DK.UTF-8", "DK"}, {"sr_RS@latin", "RS"}, {"en_GB", "GB"},
                                {"de", ""}, {"C", ""}, {"C.UTF-8", ""}, {"xx_ABCDEFGHIJKL.UTF-8", "ABCDEFGHI"}}) {
        EXPECT_EQ(Platform_RegionOfLocale(c.locale), c.region) << c.locale;
    }
}

TEST(OsServices, VersionOfAKernelRelease) {
    EXPECT_EQ(Platform_VersionOfRelease("6.1.0-13-amd64"), 6 * 65536 + 1);
    EXPECT_EQ(Platform_VersionOfRelease("5.15"), 5 * 65536 + 15);
    EXPECT_EQ(Platform_VersionOfRelease("garbage"), -1);
    EXPECT_EQ(Platform_VersionOfRelease("6"), -1);
    EXPECT_EQ(Platform_VersionOfRelease(nullptr), -1);
    EXPECT_GT(Platform_GetOSVersion(), 65536);
}

TEST(OsServices, AddressSlashesFold) {
    struct UrlCase {
        const char* in;
        const char* out;
    };
    for (const UrlCase& c : {UrlCase{"http://a//b", "http://a/b"}, {"http:///a", "http://a"},
                             {"file:\\\\c:\\x.html", "file://c:/x.html"}, {"//x", "/x"}, {"a:b//c", "a:b/c"},
                             {"https://h/p?q=a//b", "https://h/p?q=a/b"}, {"", ""}}) {
        EXPECT_EQ(OpenURL_FoldSlashes(c.in), c.out) << c.in;
    }
}

class OpenURLTest : public ::testing::Test {
protected:
    void TearDown() override { OpenURL_SetOpener(nullptr); }
    TempFolder m_temp;
};

TEST_F(OpenURLTest, TheFoldedAddressReachesTheOpenerAsOneArgument) {
    const std::string record = m_temp.File("opened.txt");
    const std::string opener = m_temp.File("opener.sh");
    m_temp.Write("opener.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + record + ".tmp\"\nmv \"" + record + ".tmp\" \"" +
                                  record + "\"\n");
    chmod(opener.c_str(), 0700);
    OpenURL_SetOpener(opener.c_str());
    EXPECT_EQ(OpenURL("http://a//b c;$(touch x)"), 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Test_ReadFile(record).empty() && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(Test_ReadFile(record), "http://a/b c;$(touch x)");
}

TEST_F(OpenURLTest, AFailedLaunchRaisesTheError) {
    OpenURL_SetOpener(m_temp.File("no-such-opener").c_str());
    EXPECT_EQ(ErrorOf([] { OpenURL("http://x"); }), "Could not launch openUrl");
}

TEST(OsServices, FixedAnswers) {
    EXPECT_FALSE(Platform_GetMachineGuid().empty());
    EXPECT_STREQ(Platform_GetDefaultUserName(), "player");
    EXPECT_GT(Display_GetDpiX(), 0);
}

}  // namespace
