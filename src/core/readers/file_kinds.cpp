// The signatures of the files users bring that are no memo files, with their messages.
#include "core/readers/file_kinds.h"

#include <algorithm>
#include <array>

#include "core/readers/palm_database.h"

namespace scrivlet {
namespace {

enum class Where {
  kStart,        // the file's first bytes
  kFirstPage,    // anywhere in its first kFileKindSpan bytes
  kTypeCreator,  // a handheld database's type and creator (palm_database.h)
};

struct Signature {
  Where where;
  std::string_view bytes;
  std::string_view message;  // follows the file's name
};

constexpr std::string_view kFromBackup =
    ", not a memo database: convert MemoDB.pdb (or MemosDB-PMem.pdb) from the same backup "
    "folder";
constexpr std::string_view kFromUserFolder =
    ", not a Memo Pad archive: convert memopad.dat from the memopad folder beside its folder";

// The desktop software's archives start with 00 01 and two letters; the handheld's
// databases say what they are by type and creator. The memo kinds read here are not listed:
// the readers take them before this table is asked.
constexpr std::array kSignatures{
    Signature{Where::kStart,
              {"\x00\x01\x42\x41", 4},
              "is the desktop software's Address Book "
              "archive"},
    Signature{Where::kStart,
              {"\x00\x01\x42\x44", 4},
              "is the desktop software's Date Book "
              "archive"},
    Signature{Where::kStart, {"\x00\x01\x44\x54", 4}, "is the desktop software's To Do archive"},
    Signature{Where::kStart, "\xCA\xFE\xBA\xBE",
              "is an archive of the newer handheld apps (Memos, Contacts, Calendar, Tasks), "
              "whose layout isn't published: export the memos from the desktop software (File > "
              "Export, comma-separated values) and convert that export"},
    Signature{Where::kFirstPage, "Standard Jet DB",
              "is a Jet/Access database, where the desktop software 6.x keeps its data: in that "
              "software open Memos, choose File > Export, save them as comma-separated values "
              "(CSV) and convert that export"},
    Signature{Where::kFirstPage, "Standard ACE DB",
              "is an Access database, where the desktop software 6.x keeps its data: in that "
              "software open Memos, choose File > Export, save them as comma-separated values "
              "(CSV) and convert that export"},
    Signature{Where::kTypeCreator, "DATAaddr", "is the handheld's Address Book database"},
    Signature{Where::kTypeCreator, "DATAdate", "is the handheld's Date Book database"},
    Signature{Where::kTypeCreator, "DATAtodo", "is the handheld's To Do database"},
    Signature{Where::kTypeCreator, "DATAnpad", "is the handheld's Note Pad database"},
    Signature{Where::kTypeCreator, "DATAPAdd", "is the handheld's Contacts database"},
    Signature{Where::kTypeCreator, "DATAPDat", "is the handheld's Calendar database"},
    Signature{Where::kTypeCreator, "DATAPTod", "is the handheld's Tasks database"},
};

bool Matches(const Signature& signature, std::string_view start) {
  switch (signature.where) {
    case Where::kStart:
      return start.substr(0, signature.bytes.size()) == signature.bytes;
    case Where::kFirstPage:
      return start.substr(0, kFileKindSpan).find(signature.bytes) != std::string_view::npos;
    case Where::kTypeCreator:
      return PalmTypeAndCreator(start) == signature.bytes;
  }
  return false;
}

std::string_view AddedAdvice(const Signature& signature) {
  if (signature.where == Where::kTypeCreator) return kFromBackup;
  if (signature.where == Where::kStart &&
      signature.bytes.substr(0, 2) == kMemoPadArchiveTag.substr(0, 2)) {
    return kFromUserFolder;
  }
  return {};
}

bool Printable(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
  });
}

// A handheld database of a kind not in the table: its header has a name ending in a NUL
// within its 32 bytes and a type and creator of printable characters. Random bytes seldom
// pass; a file that does is named by what its header says, never guessed further.
std::string OtherDatabase(std::string_view start) {
  if (start.size() < kPalmHeaderSize) return {};
  const std::string_view name_field = start.substr(0, 32);
  const std::size_t nul = name_field.find('\0');
  if (nul == std::string_view::npos) return {};
  const std::string_view name = name_field.substr(0, nul);
  const std::string_view type = start.substr(60, 4);
  const std::string_view creator = start.substr(64, 4);
  if (!Printable(name) || !Printable(type) || !Printable(creator)) return {};
  return "is a handheld database named \"" + std::string(name) + "\" of type \"" +
         std::string(type) + "\" and creator \"" + std::string(creator) +
         "\", not a memo database: convert MemoDB.pdb (or MemosDB-PMem.pdb) from the same "
         "backup folder";
}

}  // namespace

ScrivletError RefuseFile(std::string_view start, const std::string& name) {
  for (const Signature& signature : kSignatures) {
    if (Matches(signature, start)) {
      return ScrivletError(name + " " + std::string(signature.message) +
                           std::string(AddedAdvice(signature)));
    }
  }
  if (std::string other = OtherDatabase(start); !other.empty()) {
    return ScrivletError(name + " " + other);
  }
  return ScrivletError(name + " is not a Memo Pad archive, memo database or memo export");
}

}  // namespace scrivlet
