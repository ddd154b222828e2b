// The front of the disk scanner: each `scan` starts a private engine that walks one folder tree
// (or measures one file) on the shared worker pool and reports through a ScanStream.
#pragma once

#include "FileNode.h"
#include "ScanStream.h"

#include <string>
#include <vector>

namespace quillmore {

// Where a scan spent its time; filled in when the scan ends, for benchmarks.
struct ScanStatistics
{
    double walkSeconds = 0;       // from the start until every folder was read
    double conversionSeconds = 0; // turning the folders read into the immutable tree
};

struct ScanOptions
{
    // The start-up disk's separate data volume and the file naming the folders that the
    // start-up disk already shows through firmlinks. Only a scan of `startupDiskPath` reads
    // them; tests point all four at a fixture.
    std::string startupDiskPath = "/";
    std::string dataVolumePath = "/System/Volumes/Data";
    std::string firmlinksPath = "/usr/share/firmlinks";
    bool dataVolumeMustBeMountRoot = true;
    // Testing aid: treat the first bulk read of every folder as failed, so that the fallback
    // listing runs.
    bool forceFallbackListing = false;
    // Testing aid: how many folder jobs may be dispatched at once (0: the default limit).
    int maxInFlight = 0;
    // Filled in when the scan ends, if set; must outlive the scan.
    ScanStatistics* statistics = nullptr;
};

namespace DiskScanner {

// Scans `location` (a path; normalized here). Earlier trees that lie inside the location are
// taken whole in place of their folders.
ScanStream scan(const std::string& location, const std::vector<FileNodePtr>& earlierTrees = {},
                const ScanOptions& options = {});

// max(4, 2 × the processors this process may run on).
int defaultMaxInFlight();

} // namespace DiskScanner

// The name to show for a scan location: a volume root's name, else the last path component,
// else the path itself.
std::string displayName(const std::string& path);

} // namespace quillmore
