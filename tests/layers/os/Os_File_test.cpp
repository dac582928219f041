// Opening files by name: only regular files open, and nothing else makes the open wait.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "engine/Files/IO/IO_TempFolder.h"
#include "layers/os/Os_File.h"

namespace {

class OsFileOpen : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return m_folder.File(name); }

    TempFolder m_folder;
};

TEST_F(OsFileOpen, OnlyARegularFileOpensAndNoOtherKindWaits) {
    std::ofstream(Path("file")) << "contents";
    std::ofstream(Path("empty"));
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0700), 0);
    ASSERT_EQ(symlink(Path("file").c_str(), Path("link").c_str()), 0);
    ASSERT_EQ(symlink(Path("fifo").c_str(), Path("fifo-link").c_str()), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Path("socket").c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        std::string path;
        bool opens;
        const char* contents;
    };
    const Case cases[] = {
        {Path("file"), true, "contents"},   {Path("empty"), true, ""},
        {Path("link"), true, "contents"},   {Path("fifo"), false, nullptr},
        {Path("fifo-link"), false, nullptr}, {Path("folder"), false, nullptr},
        {Path("socket"), false, nullptr},   {"/dev/null", false, nullptr},
        {Path("missing"), false, nullptr},  {"", false, nullptr},
    };
    for (const Case& test : cases) {
        uint64_t size = 99;
        const int descriptor = Os_OpenFileForReading(test.path.c_str(), &size);
        EXPECT_EQ(descriptor >= 0, test.opens) << test.path;
        if (descriptor >= 0) {
            EXPECT_EQ(size, std::strlen(test.contents)) << test.path;
            EXPECT_EQ(fcntl(descriptor, F_GETFL) & O_NONBLOCK, 0) << test.path << ": reads block again";
        }
        Os_CloseFile(descriptor);
        std::string read = "unchanged";
        EXPECT_EQ(Os_ReadWholeFile(test.path.c_str(), read), test.opens) << test.path;
        EXPECT_EQ(read, test.opens ? test.contents : "unchanged") << test.path;
    }
    close(listener);
}

}  // namespace
