// Locale-aware texts shared by every screen and the command-line scan.
#pragma once

#include <QString>
#include <cstdint>

namespace quillmore {

// Decimal units (1 KB = 1,000 bytes): "Zero KB", "1 byte", "999 bytes", "1 KB", "1.2 MB".
QString formatByteCount(int64_t bytes);
// "1,024 items"; the word stays plural for every count.
QString formatItemCount(int64_t count);
// A fraction as a percentage with one decimal: 0.123 → "12.3%".
QString formatShare(double fraction);

} // namespace quillmore
