// scrivlet-cli's arguments, read with getopt_long.
//
// Why getopt_long: glibc and mingw-w64's runtime both have it, so the Windows build needs
// no library of its own; it gives the conventions users expect of a Unix converter
// (options before or after the input, --name=value, -qc Work, "--" before an input named
// like an option), and leaves every message to us, so each usage error is one line naming
// its problem. CLI11 and cxxopts would add a header-only dependency, a heavier compile and
// their own wording, for the dozen options and one rule between them that are all we check.
#include "cli/command_line.h"

#include <getopt.h>

#include <array>
#include <string_view>

#include "core/platform/console.h"
#include "core/run/scrivlet_app.h"
#include "core/settings/conversion_settings.h"
#include "core/text/ascii_case.h"
#include "core/writers/output_table.h"

namespace scrivlet {
namespace {

// Values for the options that have no one-letter form.
enum LongOnly : int {
  kPrivate = 256,
  kTitle,
  kHeader,
  kFooter,
  kSpacing,
  kDrawings,
  kNoDrawings,
  kPrefix,
  kNotebooks,
  kList,
  kEncoding,
  kHelp,
  kVersion,
};

constexpr std::array<option, 17> kOptions = {{
    {"output", required_argument, nullptr, 'o'},
    {"category", required_argument, nullptr, 'c'},
    {"private", no_argument, nullptr, kPrivate},
    {"title", required_argument, nullptr, kTitle},
    {"header", required_argument, nullptr, kHeader},
    {"footer", required_argument, nullptr, kFooter},
    {"spacing", required_argument, nullptr, kSpacing},
    {"drawings", required_argument, nullptr, kDrawings},
    {"no-drawings", no_argument, nullptr, kNoDrawings},
    {"prefix", required_argument, nullptr, kPrefix},
    {"notebooks", no_argument, nullptr, kNotebooks},
    {"quiet", no_argument, nullptr, 'q'},
    {"list", no_argument, nullptr, kList},
    {"encoding", required_argument, nullptr, kEncoding},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
}};

// "-" first: inputs come back in order as option 1, wherever they stand, also when
// POSIXLY_CORRECT would stop the scan at the first one. ":" next: a missing value is told
// apart from an unknown option.
constexpr const char* kShortOptions = "-:o:c:q";

// The option that getopt_long reports as `value`; null for none.
const option* OptionOfValue(int value) {
  for (const option& o : kOptions) {
    if (o.name != nullptr && o.val == value) return &o;
  }
  return nullptr;
}

// The argument as typed, without a "=value" part.
std::string TypedOption(const char* argument) {
  const std::string_view typed = argument;
  return std::string(typed.substr(0, typed.find('=')));
}

// An abbreviation that fits more than one option names them; anything else is unknown.
std::string UnknownLongOption(const std::string& typed) {
  std::string fits;
  int count = 0;
  for (const option& o : kOptions) {
    if (o.name == nullptr || typed.size() < 3) continue;
    if (std::string_view(o.name).substr(0, typed.size() - 2) == typed.substr(2)) {
      fits += (count++ == 0 ? "" : ", ") + std::string("--") + o.name;
    }
  }
  if (count > 1) return "ambiguous option " + typed + " (" + fits + ")";
  return "unknown option " + typed;
}

// What getopt_long found wrong; `typed` is the argument it stopped at. A known option in
// optopt lacks its value or was given one it doesn't take ("--private=1"): glibc tells the
// two apart as ':' and '?', mingw-w64 says ':' for both, so the option itself decides. An
// unknown or ambiguous long option leaves optopt 0.
std::string OptionProblem(const char* typed) {
  if (const option* known = OptionOfValue(optopt)) {
    return std::string("--") + known->name +
           (known->has_arg == no_argument ? " takes no value" : " needs a value");
  }
  if (optopt != 0) return "unknown option -" + std::string(1, static_cast<char>(optopt));
  return UnknownLongOption(TypedOption(typed));
}

std::optional<SpaceModes> SpacingFromWord(std::string_view word) {
  if (EqualsIgnoringAsciiCase(word, "nbsp")) return SpaceModes::kNbsp;
  if (EqualsIgnoringAsciiCase(word, "pre")) return SpaceModes::kPre;
  if (EqualsIgnoringAsciiCase(word, "none")) return SpaceModes::kNone;
  return std::nullopt;
}

// The names --encoding takes, as --help and its problem list them.
std::string EncodingNames(std::string_view separator) {
  std::string names;
  for (const TextEncoding e : ChoosableEncodings()) {
    if (!names.empty()) names += separator;
    names += EncodingName(e);
  }
  return names;
}

std::string TakeEncoding(std::string_view name, DirectOptions& options) {
  const std::optional<TextEncoding> e = EncodingFromName(name);
  if (!e || *e == TextEncoding::kUtf8) {
    return "unknown encoding \"" + std::string(name) + "\" (" + EncodingNames(", ") + ")";
  }
  options.Encoding = *e;
  return {};
}

bool IsBlankText(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

CommandLine UsageError(std::string problem) {
  CommandLine result;
  result.Form = CommandLine::Forms::kUsageError;
  result.Problem = std::move(problem);
  return result;
}

// The rules between options, once all are read.
std::string ProblemWithChoices(const DirectOptions& options, std::size_t inputs) {
  if (inputs == 0) return "no input named";
  if (options.InputPath.empty()) return "the input's name is empty";
  if (options.List) return {};
  if (options.OutputPath.empty())
    return "no output named: add -o OUTPUT (or -o - for standard output)";
  if (options.Title && options.AdvancedLayout()) {
    return "--title is the Basic layout's; --header, --footer and --spacing choose the "
           "Advanced layout";
  }
  if (options.NoDrawings && options.DrawingsFile) {
    return "--no-drawings and --drawings contradict each other";
  }
  if (options.Notebooks && OutputKindOf(options.OutputPath) != OutputKind::kEnex) {
    return "--notebooks splits an ENEX output: name it -o NAME.enex";
  }
  return {};
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine result;
  if (argc > 1 && IsAutoSwitch(argv[1])) {
    result.Form = CommandLine::Forms::kAuto;
    return result;
  }
  if (argc < 2) return UsageError({});

  DirectOptions& options = result.Options;
  std::size_t inputs = 0;
  auto take_input = [&](const char* path) -> std::string {
    if (++inputs > 1) return "more than one input: " + options.InputPath + " and " + path;
    options.InputPath = path;
    return {};
  };

  opterr = 0;
  optind = 0;  // a fresh scan (glibc and mingw-w64 both start over at 0)
  for (int value;
       (value = getopt_long(argc, argv, kShortOptions, kOptions.data(), nullptr)) != -1;) {
    std::string problem;
    switch (value) {
      case 1:
        problem = take_input(optarg);
        break;
      case 'o':
        options.OutputPath = optarg;
        if (options.OutputPath.empty()) problem = "--output needs a path";
        break;
      case 'c':
        if (IsBlankText(optarg)) problem = "--category needs a category name";
        options.Categories.emplace_back(optarg);
        break;
      case 'q':
        options.Quiet = true;
        break;
      case kPrivate:
        options.KeepPrivate = true;
        break;
      case kTitle:
        options.Title = optarg;
        break;
      case kHeader:
        options.HeaderFile = optarg;
        break;
      case kFooter:
        options.FooterFile = optarg;
        break;
      case kSpacing:
        options.SpaceMode = SpacingFromWord(optarg);
        if (!options.SpaceMode) {
          problem = "unknown spacing \"" + std::string(optarg) + "\" (nbsp, pre or none)";
        }
        break;
      case kDrawings:
        options.DrawingsFile = optarg;
        break;
      case kNoDrawings:
        options.NoDrawings = true;
        break;
      case kPrefix:
        options.Prefix = optarg;
        break;
      case kNotebooks:
        options.Notebooks = true;
        break;
      case kList:
        options.List = true;
        break;
      case kEncoding:
        problem = TakeEncoding(optarg, options);
        break;
      case kHelp:
        result.Form = CommandLine::Forms::kHelp;
        return result;
      case kVersion:
        result.Form = CommandLine::Forms::kVersion;
        return result;
      default:
        problem = OptionProblem(argv[optind - 1]);
    }
    if (!problem.empty()) return UsageError(std::move(problem));
  }
  // What follows "--" is inputs only.
  for (int i = optind; i < argc; ++i) {
    if (std::string problem = take_input(argv[i]); !problem.empty()) return UsageError(problem);
  }
  if (std::string problem = ProblemWithChoices(options, inputs); !problem.empty()) {
    return UsageError(std::move(problem));
  }
  result.Form = CommandLine::Forms::kDirect;
  return result;
}

const char* UsageSynopsis() {
  return "Usage: scrivlet-cli [OPTIONS] INPUT -o OUTPUT\n"
         "       scrivlet-cli --list INPUT\n"
         "       scrivlet-cli /AUTO\n"
         "       scrivlet-cli --help | --version\n";
}

std::string UsageErrorText(const std::string& problem) {
  std::string text;
  if (!problem.empty()) text = "scrivlet-cli: " + problem + "\n";
  text += UsageSynopsis();
  text += "Run \"scrivlet-cli --help\" for the options.\n";
  return text;
}

void PrintUsageError(const std::string& problem) {
  const std::string text = UsageErrorText(problem);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    WriteStandardLine(StandardStream::kError, std::string_view(text).substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
}

namespace {

// The outputs' part of the help, a line or more per row of the output table.
std::string OutputsHelp() {
  constexpr std::string_view kIndent = "                       ";
  std::string text = "OUTPUT's name picks what is written:\n";
  for (const OutputFormat& format : OutputFormats()) {
    std::string line = "  -o ";
    line += format.Example;
    line.resize(kIndent.size(), ' ');
    for (const char c : format.Writes) {
      line += c;
      if (c == '\n') line += kIndent;
    }
    text += line + "\n";
  }
  return text;
}

}  // namespace

// The encodings' names for --help, a few to a line under the options' texts.
std::string WrappedEncodingNames() {
  constexpr std::string_view kIndent = "                       ";
  std::string text;
  std::string line(kIndent);
  for (const TextEncoding e : ChoosableEncodings()) {
    const std::string name =
        std::string(EncodingName(e)) + (e == ChoosableEncodings().back() ? "" : ",");
    if (line.size() + name.size() + 1 > 80) {
      text += line + "\n";
      line = kIndent;
    } else if (line.size() > kIndent.size()) {
      line += ' ';
    }
    line += name;
  }
  return text + line + "\n";
}

std::string HelpText() {
  return std::string(
             "Usage: scrivlet-cli [OPTIONS] INPUT -o OUTPUT\n"
             "       scrivlet-cli --list INPUT\n"
             "       scrivlet-cli /AUTO\n"
             "       scrivlet-cli --help | --version\n"
             "\n"
             "Converts a Memo Pad archive, a handheld's memo database or a memo export\n"
             "(J-Pilot's CSV, the desktop software 6.x's CSV or tab-separated values, the\n"
             "Mac desktop software's Tab & Return) to one HTML page, and the Memo PLUS\n"
             "drawings of its memos to JPEG files beside the page, or to an Evernote export\n"
             "file, a Markdown folder or a memo database.\n"
             "\n") +
         OutputsHelp() +
         "\n"
         "INPUT -o OUTPUT takes every choice from the options below, and reads and writes\n"
         "no settings file and no template file.\n"
         "  -o, --output PATH    the output to write (above); - writes the page to\n"
         "                       standard output (no log lines then, and no drawings)\n"
         "  -c, --category NAME  convert this category; repeat for more (default: all)\n"
         "      --private        keep private memos (left out by default)\n"
         "      --title TEXT     the page title (default \"Pilot Memo Pad\")\n"
         "      --header FILE    the page's header lines (the Advanced layout)\n"
         "      --footer FILE    the page's footer lines (the Advanced layout)\n"
         "      --spacing MODE   nbsp, pre or none (the Advanced layout; default nbsp)\n"
         "      --drawings PATH  the Memo PLUS database (default: found as /AUTO finds it)\n"
         "      --no-drawings    write no drawings\n"
         "      --prefix TEXT    the first part of the image names (default \"MPD\")\n"
         "      --notebooks      with -o NAME.enex: the folder NAME/ instead, with a file\n"
         "                       per category (NAME/<category>.enex), which importers\n"
         "                       take as one notebook each\n"
         "  -q, --quiet          no log lines\n"
         "      --list           print INPUT's categories with their memo counts, and exit\n"
         "      --encoding NAME  the handheld's character set (default auto: told from\n"
         "                       the text); NAME is one of\n" +
         WrappedEncodingNames() +
#ifdef _WIN32
         "  Example: scrivlet-cli -c Work C:\\Pilot\\Me\\Memopad\\Memopad.dat -o memos.htm\n"
         "  Example: scrivlet-cli C:\\Pilot\\Me\\Memopad\\Memopad.dat -o memos.enex\n"
#else
         "  Example: scrivlet-cli -c Business -c Personal Memopad.dat -o memos.htm\n"
         "  Example: scrivlet-cli --private Memopad.dat -o notes.md\n"
#endif
         "\n"
         "/AUTO converts the input named in the settings file to the output named there,\n"
         "with the stored choices, and exits. It must be the first argument.\n"
#ifdef _WIN32
         "  Example: cd /d %APPDATA%\\Scrivlet && scrivlet-cli /AUTO\n"
#else
         "  Example: cd ~/pages && scrivlet-cli /AUTO\n"
#endif
         "\n"
#ifdef _WIN32
         "Settings file: %SCRIVLET_INI%, or else %APPDATA%\\Scrivlet\\SCRIVLET.INI (read from\n"
         "SCRIVLET.INI in the Windows directory until the first run writes it). Header and\n"
         "footer templates: SVLHead.txt and SVLFoot.txt in the current directory.\n"
#else
         "Settings file: $SCRIVLET_INI, or else $XDG_CONFIG_HOME/scrivlet/SCRIVLET.INI\n"
         "(~/.config/scrivlet/SCRIVLET.INI). Header and footer templates: SVLHead.txt and\n"
         "SVLFoot.txt in the current directory.\n"
#endif
         "\n"
         "Exit status: 0 the output was written (or the categories listed); 1 a message\n"
         "ended the run before anything was written (no file selected, input file not\n"
         "found, output file is the input file, drawings file not found); 2 an error\n"
         "ended it, or a usage error.\n";
}

}  // namespace scrivlet
