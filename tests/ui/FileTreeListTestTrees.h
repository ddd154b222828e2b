// The folder the file list tests show, and a locale whose texts the tests can spell out.
#pragma once

#include "FileNode.h"

#include <QLocale>
#include <string>
#include <vector>

namespace quillmore::test {

// /r, 10,200,000 bytes, in the tree's order:
//   big.mov 6,000,000
//   docs/ 3,000,000: a.txt 2,000,000, sub/ 1,000,000: deep.png 1,000,000
//   many/ 1,200,000: 1,200 files of 1,000 bytes
//   empty/ (no children)
//   locked/ (could not be read)
inline FileNodePtr listFixture()
{
    auto sub = FileNode::makeDirectory(
        "/r/docs/sub", "sub", {FileNode::makeFile("/r/docs/sub/deep.png", "deep.png", 1'000'000)});
    auto docs = FileNode::makeDirectory(
        "/r/docs", "docs", {FileNode::makeFile("/r/docs/a.txt", "a.txt", 2'000'000), sub});
    std::vector<FileNodePtr> files;
    for (int i = 0; i < 1200; ++i) {
        const std::string name = "f" + std::to_string(i);
        files.push_back(FileNode::makeFile("/r/many/" + name, name, 1000));
    }
    return FileNode::makeDirectory(
        "/r", "r",
        {FileNode::makeFile("/r/big.mov", "big.mov", 6'000'000), docs,
         FileNode::makeDirectory("/r/many", "many", std::move(files)),
         FileNode::makeDirectory("/r/empty", "empty", {}),
         FileNode::makeDirectory("/r/locked", "locked", {}, /*isAccessDenied=*/true)});
}

// Keeps the texts in US English for the life of a test.
class EnglishLocale
{
  public:
    EnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~EnglishLocale() { QLocale::setDefault(m_saved); }

  private:
    QLocale m_saved;
};

} // namespace quillmore::test
