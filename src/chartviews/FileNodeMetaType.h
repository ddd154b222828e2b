// Lets a FileNodePtr travel in signals and QVariants (QSignalSpy, queued connections). Kept out
// of the widget headers: moc cannot parse the standard headers that the declaration pulls in.
#pragma once

#include "FileNode.h"

#include <QMetaType>

Q_DECLARE_METATYPE(quillmore::FileNodePtr)
