/*
 * Named constructors for ScanPhase: each starts from a default phase, sets its kind and only that
 * kind's payload, leaving the other members at their defaults.
 */
#include "ScanPhase.h"

namespace quillmore {

ScanPhase ScanPhase::scanning(ScanProgress progress)
{
    ScanPhase phase;
    phase.m_kind = Kind::Scanning;
    phase.m_progress = std::move(progress);
    return phase;
}

ScanPhase ScanPhase::finished(FileNodePtr root)
{
    ScanPhase phase;
    phase.m_kind = Kind::Finished;
    phase.m_root = std::move(root);
    return phase;
}

ScanPhase ScanPhase::failed(QString message)
{
    ScanPhase phase;
    phase.m_kind = Kind::Failed;
    phase.m_message = std::move(message);
    return phase;
}

} // namespace quillmore
