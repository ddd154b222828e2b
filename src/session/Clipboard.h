// The desktop clipboard behind an interface.
#pragma once

#include <QString>

namespace quillmore {

class Clipboard
{
  public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's contents with plain text.
    virtual void setText(const QString& text) = 0;
};

} // namespace quillmore
