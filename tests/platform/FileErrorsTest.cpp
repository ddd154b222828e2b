#include "FileErrors.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

namespace quillmore::platform {
namespace {

struct ErrorCase
{
    int errorCode;
    const char* path;
    bool isFolder;
    const char* expected;
};

const ErrorCase errorCases[] = {
    {EACCES, "/home/ada/Videos", true,
     "The folder “Videos” couldn’t be opened because you don’t have permission to view it."},
    {EPERM, "/home/ada/Videos", true,
     "The folder “Videos” couldn’t be opened because you don’t have permission to view it."},
    {EACCES, "/home/ada/notes.txt", false,
     "The file “notes.txt” couldn’t be opened because you don’t have permission to view it."},
    {ENOENT, "/home/ada/Old", true, "The folder “Old” doesn’t exist."},
    {ENOENT, "/home/ada/Old/a.bin", false, "The file “a.bin” doesn’t exist."},
    {ENOTDIR, "/srv/data", true,
     "The folder “data” couldn’t be opened because a part of its path isn’t a folder."},
    {ECANCELED, "/home/ada", true, "The scan of “ada” was cancelled."},
    // The item's name: the root itself, trailing slashes ignored, a relative name as it is.
    {EACCES, "/", true,
     "The folder “/” couldn’t be opened because you don’t have permission to view it."},
    {ENOENT, "/home/ada/Old/", true, "The folder “Old” doesn’t exist."},
    {ENOENT, "Old", true, "The folder “Old” doesn’t exist."},
    // Well-formed UTF-8 passes through; every byte outside a well-formed sequence becomes U+FFFD
    // (Latin-1 "é", an overlong "/", a surrogate, a sequence cut short, a stray continuation).
    {ENOENT, "/m/Vidéos 🎬", true, "The folder “Vidéos 🎬” doesn’t exist."},
    {ENOENT, "/m/Caf\xE9", true, "The folder “Caf�” doesn’t exist."},
    {ENOENT, "/m/a\xC0\xAF", true, "The folder “a��” doesn’t exist."},
    {ENOENT, "/m/\xED\xA0\x80z", true, "The folder “���z” doesn’t exist."},
    {ENOENT, "/m/x\xE2\x82", true, "The folder “x��” doesn’t exist."},
    {ENOENT, "/m/\x80x", true, "The folder “�x” doesn’t exist."},
    {ENOENT, "/m/\xF4\x90\x80\x80", true, "The folder “����” doesn’t exist."},
};

TEST(FileErrorsTest, Sentences)
{
    for (const ErrorCase& c : errorCases)
        EXPECT_EQ(describeFileError(c.errorCode, c.path, c.isFolder), c.expected)
            << "error " << c.errorCode << ", path " << c.path;
}

// The errors with a sentence of their own never fall back to the system's text.
TEST(FileErrorsTest, DedicatedErrorsHaveTheirOwnSentence)
{
    const std::string fallback = "The folder “Music” couldn’t be opened: ";
    for (const int code :
         {ENAMETOOLONG, ELOOP, EIO, ENOMEM, EMFILE, ENFILE, ENODEV, ENXIO, ETIMEDOUT, EHOSTDOWN}) {
        const std::string sentence = describeFileError(code, "/home/ada/Music");
        EXPECT_NE(sentence.substr(0, fallback.size()), fallback) << sentence;
        EXPECT_NE(sentence.find("“Music”"), std::string::npos) << sentence;
    }
}

// Every other error names the item and ends in the system's own description of the error.
TEST(FileErrorsTest, OtherErrorsCarryTheSystemText)
{
    for (const int code : {EROFS, EBUSY, 9999}) {
        const std::string prefix = "The folder “Music” couldn’t be opened: ";
        const std::string sentence = describeFileError(code, "/home/ada/Music");
        ASSERT_EQ(sentence.substr(0, prefix.size()), prefix) << sentence;
        EXPECT_GT(sentence.size(), prefix.size() + 1) << sentence;
        EXPECT_EQ(sentence.back(), '.') << sentence;
        EXPECT_NE(sentence[sentence.size() - 2], '.') << sentence;
    }
}

} // namespace
} // namespace quillmore::platform
