// The desktop clipboard through QGuiApplication; needs a QGuiApplication.
#pragma once

#include "Clipboard.h"

namespace quillmore {

class SystemClipboard : public Clipboard
{
  public:
    void setText(const QString& text) override;
};

} // namespace quillmore
