// Reader of the handheld's own memo database (MemoDB.pdb, MemosDB-PMem.pdb, pEdit's
// Memo32DB.pdb) into the lists
// that the Memo Pad archive reader holds.
#pragma once

#include <string>
#include <string_view>

#include "core/platform/byte_buffer.h"
#include "core/readers/memo_list.h"

namespace scrivlet {

// A Palm OS database (see palm_database.h) of type "DATA" and creator "memo" (Memo Pad) or
// "PMem" (the later Memos application) or "pn32" (pEdit's Memo32DB, memos up to 32 KB).
// Numbers are big-endian.
//
// Application-info block, at the header's offset; only its category block is read:
//
//   Offset   Size   Field
//   0        2      renamed-category bits (not read)
//   2        16x16  category names by index 0 to 15, NUL-padded
//   258      16     category ids (not read)
//   274      1      last unique id (not read)
//   275      1      padding
//   276      ...    the application's own settings (not read)
//
// Record list entry: data offset (4); attributes (1): 0x80 deleted, 0x40 dirty, 0x20 busy,
// 0x10 secret, low 4 bits the category index; unique id (3). A record's data runs from its
// offset to the next record's offset (the last one's to the end of the file) and holds the
// memo's text up to its first NUL, or the whole data when it has none.
//
// The header, the record list, the category block and every record must lie inside the
// file in that order, records in ascending order of offset; else the file is damaged.

// Parsed into the archive reader's terms (memo_list.h): Category is the position of the
// record's category name (0 when that index has no name), Private the secret bit, Omitted the
// deleted bit, RecordId the unique id. Each text is the record's data up to its first NUL,
// with each line feed that doesn't follow a carriage return made CR LF: the handheld ends
// lines with LF alone; the archive, the titles and the page expect CR LF.

// True when the file's header names a memo database, whatever else it holds.
bool IsMemoDatabase(std::string_view file);

// True when the file at path can be read and is a memo database.
bool IsMemoDatabaseFile(const std::string& path);

// Parses a memo database held in `file`; raises "<name> is damaged: ..." saying what lies out
// of place, leaving `file` as it was. The memos view `file`, and MemoContents::Texts when it
// is set. When a text has a bare LF, the texts from the first such one on are rewritten in
// `file`, converted, one after another from its start (`file` is then no memo database any
// more): its header, record list and category block and the texts' closing NULs make room
// for a byte per bare LF. Only where that room runs out (a file made mostly of line breaks)
// are the texts with a bare LF made in MemoContents::Texts instead.
MemoContents ParseMemoDatabase(ByteBuffer& file, const std::string& name);

}  // namespace scrivlet
