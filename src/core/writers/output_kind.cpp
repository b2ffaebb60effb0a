// The output's kind from its extension.
#include "core/writers/output_kind.h"

#include "core/platform/paths.h"
#include "core/text/ascii_case.h"

namespace scrivlet {

OutputKind OutputKindOf(std::string_view output_path) {
  const std::string_view name = output_path.substr(FolderPart(output_path).size());
  const auto ends_with = [&](std::string_view extension) {
    return name.size() >= extension.size() &&
           EqualsIgnoringAsciiCase(name.substr(name.size() - extension.size()), extension);
  };
  if (ends_with(".enex")) return OutputKind::kEnex;
  if (ends_with(".md")) return OutputKind::kMarkdown;
  return OutputKind::kPage;
}

}  // namespace scrivlet
