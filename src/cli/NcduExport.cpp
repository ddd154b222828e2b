/*
 * Streams a FileNode tree as ncdu's nested-array JSON. A header array holds the format numbers and
 * the metadata. Each folder becomes an array whose first element is its info object and whose
 * further elements are its children, and each file becomes a bare info object. BufferedWriter
 * collects text in a 1 MiB buffer and writes it with large fwrite calls. Its first failure is
 * latched, so later output is dropped and finish() reports the failure with the errno saved at the
 * time. writeNode recurses once per folder level, so the call depth follows the tree's depth.
 */
#include "NcduExport.h"

#include <cerrno>
#include <charconv>
#include <string_view>

namespace quillmore::cli {

namespace {

class BufferedWriter
{
  public:
    explicit BufferedWriter(std::FILE* out) : m_out(out) { m_buffer.reserve(capacity); }

    void append(std::string_view text)
    {
        // Flushes before appending when the text would overflow the buffer. A text longer than the
        // capacity is still appended whole, and the buffer then stays larger than capacity until
        // the next flush.
        if (m_buffer.size() + text.size() > capacity)
            flush();
        m_buffer.append(text);
    }
    void append(char c)
    {
        if (m_buffer.size() + 1 > capacity)
            flush();
        m_buffer.push_back(c);
    }
    void appendNumber(int64_t value)
    {
        // 24 characters hold any int64_t in decimal; the longest value, -9223372036854775808,
        // takes 20.
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        append(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
    }
    // A JSON string of the name's exact bytes.
    void appendString(std::string_view text)
    {
        static constexpr char hex[] = "0123456789abcdef";
        append('"');
        // Bytes that need no escape are copied in runs rather than one at a time. For a"b, "a" is
        // appended when the quote is reached, then \", and the run "b" is appended after the loop.
        size_t plain = 0; // start of the run of bytes that need no escape
        for (size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            // DEL too: ncdu's reader refuses it raw, and its own exports escape it.
            if (c >= 0x20 && c != 0x7F && c != '"' && c != '\\')
                continue;
            append(text.substr(plain, i - plain));
            plain = i + 1;
            switch (c) {
            case '"':
                append("\\\"");
                break;
            case '\\':
                append("\\\\");
                break;
            case '\n':
                append("\\n");
                break;
            case '\t':
                append("\\t");
                break;
            case '\r':
                append("\\r");
                break;
            case '\b':
                append("\\b");
                break;
            case '\f':
                append("\\f");
                break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                append(std::string_view(escape, sizeof escape));
            }
            }
        }
        append(text.substr(plain));
        append('"');
    }

    // False once any write failed; the rest of the output is then dropped.
    bool flush()
    {
        if (m_failed)
            return false;
        if (!m_buffer.empty() &&
            std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out) != m_buffer.size()) {
            m_failed = true;
            // errno is saved at the failure because later calls may change it before finish()
            // restores it.
            m_errno = errno;
        }
        m_buffer.clear();
        return !m_failed;
    }
    bool finish()
    {
        // fflush runs only when the buffer's own flush succeeded, since && short-circuits.
        if (flush() && std::fflush(m_out) != 0) {
            m_failed = true;
            m_errno = errno;
        }
        if (m_failed)
            errno = m_errno;
        return !m_failed;
    }

  private:
    static constexpr size_t capacity = size_t(1) << 20;
    std::FILE* m_out;
    std::string m_buffer;
    bool m_failed = false;
    int m_errno = 0;
};

void writeInfo(BufferedWriter& writer, std::string_view name, int64_t diskSize, bool readError)
{
    writer.append("{\"name\":");
    writer.appendString(name);
    // A size of zero or less is left out of the info object.
    if (diskSize > 0) {
        writer.append(",\"dsize\":");
        writer.appendNumber(diskSize);
    }
    if (readError)
        writer.append(",\"read_error\":true");
    writer.append('}');
}

// The tree's folder size is the sum of its children; ncdu's is the folder's own allocation, so
// only what the folder holds beyond its children is written.
int64_t ownSize(const FileNode& folder)
{
    int64_t childrenSize = 0;
    for (const FileNodePtr& child : folder.children())
        childrenSize += child->size();
    // A folder of size 10000 whose children total 9000 gives 1000. A zero or negative result is
    // then left out by writeInfo.
    return folder.size() - childrenSize;
}

void writeNode(BufferedWriter& writer, const FileNode& node, std::string_view name)
{
    if (!node.isDirectory()) {
        writeInfo(writer, name, node.size(), false);
        return;
    }
    writer.append('[');
    writeInfo(writer, name, ownSize(node), node.isAccessDenied());
    for (const FileNodePtr& child : node.children()) {
        // Each child starts a new line after its comma, so the output has one line per node.
        writer.append(",\n");
        writeNode(writer, *child, child->name());
    }
    writer.append(']');
}

} // namespace

bool writeNcduExport(std::FILE* out, const FileNode& root, const NcduMetadata& metadata)
{
    BufferedWriter writer(out);
    writer.append("[1,2,{\"progname\":\"quillmore\",\"progver\":");
    writer.appendString(metadata.programVersion);
    writer.append(",\"timestamp\":");
    writer.appendNumber(metadata.timestamp);
    writer.append("},\n");
    // A folder root is written with its full id as its name, while every node below it uses its
    // own name.
    const std::string id = root.id();
    if (root.isDirectory()) {
        writeNode(writer, root, id);
    } else {
        // For a file root: "/a/b.txt" gives the parent "/a" and the name "b.txt"; "/b.txt" gives
        // "/"; "b.txt" with no slash gives "." and keeps the whole id as the name. The parent's
        // size is 0, so only the file's size counts.
        const size_t slash = id.rfind('/');
        const std::string parent = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : id.substr(0, slash);
        writer.append('[');
        writeInfo(writer, parent, 0, false);
        writer.append(",\n");
        writeNode(writer, root,
                  slash == std::string::npos ? std::string_view(id)
                                             : std::string_view(id).substr(slash + 1));
        writer.append(']');
    }
    // Closes the outer array that the header opened.
    writer.append("]\n");
    return writer.finish();
}

} // namespace quillmore::cli
