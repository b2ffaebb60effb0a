// Writes the handheld's own memo database (MemoDB.pdb) from any input: the memos the page
// would show, for an emulator or a handheld to install.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "core/writers/output_table.h"

namespace scrivlet {

// The layout that palm_memo_db.h reads, as the handheld's memo application keeps it:
//
//   header       name "MemoDB", attributes 0x0008 (backup), version 0, created and modified
//                at the run's time (HandheldTime), no backup date, no sort block, type
//                "DATA", creator "memo", unique-id seed the highest record id + 1
//   record list  per record: data offset, attributes (category slot, 0x10 for a private
//                memo), unique id
//   2 bytes      0
//   app info     renamed bits 0; 16 names of 16 bytes ("Unfiled" at 0, each input category
//                in the slot the input gave it, its name cut to 15 bytes); ids 0 to 15; the
//                last unique id 15; padding; the memo application's 4 bytes (sort order
//                manual), all 0
//   records      each memo's text, line ends LF, then a NUL
//
// A memo longer than the application holds is split (memo_parts.h). A category the 16 slots
// have no place for (its slot is 0, above 15, taken, or unknown) is merged into Unfiled. A
// record keeps the memo's record id as its unique id where it fits 24 bits, isn't 0 and
// hasn't been given already; the others get new ones counted on from the highest kept.
// What had to change is said in the counts' Notices, and so are drawings not written.

// Seconds since 1904-01-01 00:00 of the local time at `time`: the handheld's clock.
std::uint32_t HandheldTime(std::time_t time);

// The most records a database holds.
inline constexpr std::size_t kMostHandheldRecords = 65535;

// The file in two pieces, so that the records' data is never copied: the header, record
// list, gap and app info, then the records.
struct MemoDatabaseFile {
  std::string Head;
  std::string Records;
  ExportCounts Counts;

  std::string Bytes() const { return Head + Records; }
};

// The database's bytes for the job, nothing written. Raises, naming the job's path, when
// the memos make more records than a database holds.
MemoDatabaseFile MakeMemoDatabase(const OutputJob& job);

// Writes it at the job's path through the write-unless-unchanged step: a failure leaves an
// earlier file as it was.
ExportCounts WriteMemoDatabase(const OutputJob& job);

}  // namespace scrivlet
