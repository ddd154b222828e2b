// Dates told relative to now, the way the desktop tells them: "now", "5 minutes ago",
// "yesterday", "last week", "in 3 days", in the locale's own words.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace quillmore {

// `then` relative to `now`, in the long style with named days, weeks, months and years where the
// locale has names for them ("yesterday", "last month"). The unit is the largest calendar unit
// (year, month, week, day, hour, minute, second) in which the two moments differ, counted as the
// calendar counts it. Empty when either moment is invalid or the locale has no formatter.
QString relativeDateText(const QDateTime& then, const QDateTime& now,
                         const QLocale& locale = QLocale());

} // namespace quillmore
