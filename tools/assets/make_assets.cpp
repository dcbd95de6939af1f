// sprintline-make-assets: builds the packaged text tables and the flag sprite sheet from their
// sources (see tools/assets/make-assets.sh, which gathers them).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/text/FontSet.h"
#include "engine/text/ProfanityCensor.h"
#include "engine/text/Utf8.h"

namespace {

namespace fs = std::filesystem;

/// The flag images' size in the source package, and the cells of the sprite sheet: an exact
/// eighth, so that every cell pixel is the mean of an 8 x 8 block (small enough to keep the
/// sheet small, large enough for the flag chooser's buttons).
constexpr int kSourceWidth = 320;
constexpr int kSourceHeight = 240;
constexpr int kShrink = 8;
constexpr int kCellWidth = kSourceWidth / kShrink;
constexpr int kCellHeight = kSourceHeight / kShrink;
// 239 flags in 16 columns need 15 rows of 40 x 30 cells, a sheet of 640 x 450 pixels with the last
// cell left empty.
constexpr int kSheetColumns = 16;
/// The game's flag count: the package's country flags, each distinct picture once.
constexpr std::size_t kFlagCount = 239;
/// Two-letter files of the package that are not countries or territories.
const std::set<std::string> kNotCountries{"eo", "eu", "zz"};
/// Colours are counted in bins of 16 levels per channel; the second dominant colour must lie
/// at least this far (RGB distance, components 0 to 1) from the first.
constexpr int kLevels = 16;
constexpr double kDistinctColours = 0.2;

// Filled by parse. flags and out are folders; names, words and rules are text files.
struct Options {
    fs::path flags, names, words, rules, out;
};

// One distinct picture with the codes of the territories that use it. Its index in the vector is
// the flag's number in the table and its cell in the sheet, so the order must not change between
// reading and writing.
struct Flag {
    std::vector<std::string> codes;
    /// The picture as RGBA rows; flags narrower than the picture stand on a transparent ground.
    std::vector<unsigned char> rgba;
};

using Colour = std::array<double, 3>;

// A file that cannot be opened yields empty text, not an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Dropping empty lines is what lets censorList look at front() of each line without a check.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            result.push_back(line);
        }
    }
    return result;
}

bool writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// Any unusable picture makes the whole result empty, and main's check of the flag count then stops
// the run before anything is written.
std::vector<Flag> readFlags(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".png" && stem.size() == 2 &&
            std::all_of(stem.begin(), stem.end(), [](char c) { return c >= 'a' && c <= 'z'; }) &&
            !kNotCountries.contains(stem)) {
            files.push_back(entry.path());
        }
    }
    // A directory is listed in no fixed order. Sorting by path keeps the flag numbers the same
    // from run to run and puts the codes of a shared picture in alphabetical order.
    std::sort(files.begin(), files.end());
    std::vector<Flag> flags;
    for (const fs::path& file : files) {
        int w = 0, h = 0, channels = 0;
        // The last argument asks for four channels whatever the file holds, so the buffer is w * h
        // * 4 bytes; channels receives the file's own count and is not used.
        unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
        if (data == nullptr || w != kSourceWidth || h != kSourceHeight) {
            std::fprintf(stderr, "make-assets: %s is not a %dx%d picture\n", file.string().c_str(),
                         kSourceWidth, kSourceHeight);
            // Reached with a null pointer too when decoding failed, which the underlying free
            // accepts.
            stbi_image_free(data);
            return {};
        }
        std::vector<unsigned char> rgba(data, data + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(data);
        // Territories that fly another's flag share its number.
        const auto same =
            std::find_if(flags.begin(), flags.end(), [&](const Flag& f) { return f.rgba == rgba; });
        // Pictures match only when every byte is equal, so a one-pixel difference makes a new flag
        // and changes the total that main expects.
        if (same != flags.end()) {
            same->codes.push_back(file.stem().string());
        } else {
            flags.push_back({{file.stem().string()}, std::move(rgba)});
        }
    }
    return flags;
}

/// The flag's two dominant colours: the mean of the fullest colour bin, then of the fullest
/// bin whose mean lies kDistinctColours away from it (the first again for a one-colour flag).
std::array<Colour, 2> dominantColours(const std::vector<unsigned char>& rgba) {
    struct Bin {
        long count = 0;
        Colour sum{};
    };
    std::map<int, Bin> bins;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Pixels that are mostly transparent belong to the ground around the flag and would
        // otherwise count as a colour of it.
        if (rgba[i + 3] < 128) {
            continue;
        }
        int key = 0;
        for (int c = 0; c < 3; ++c) {
            // Puts each channel in one of 16 levels (255 * 16 / 256 is 15) and joins the three as
            // base-16 digits. The colour 255, 0, 16 has levels 15, 0 and 1 and so the key 15 * 256
            // + 0 * 16 + 1 = 3841.
            key = key * kLevels + rgba[i + c] * kLevels / 256;
        }
        Bin& bin = bins[key];
        ++bin.count;
        for (int c = 0; c < 3; ++c) {
            bin.sum[c] += rgba[i + c] / 255.0;
        }
    }
    // Filled in ascending key order, which the stable sort keeps among equal counts. A tie
    // therefore goes to the lower red level, then green, then blue.
    std::vector<std::pair<long, Colour>> ranked;
    for (const auto& [key, bin] : bins) {
        Colour mean{};
        for (int c = 0; c < 3; ++c) {
            mean[c] = bin.sum[c] / static_cast<double>(bin.count);
        }
        ranked.emplace_back(bin.count, mean);
    }
    // Fullest first; the colour breaks ties, so the order never depends on the map's.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // front() relies on at least one pixel having passed the alpha test above.
    const Colour first = ranked.front().second;
    Colour second = first;
    // The first entry is at distance zero from itself and is passed over. A mean that differs by
    // 0.1 in each channel is about 0.173 away and still too close; 0.12 in each gives about 0.208
    // and is taken.
    for (const auto& [count, mean] : ranked) {
        double d = 0.0;
        for (int c = 0; c < 3; ++c) {
            d += (mean[c] - first[c]) * (mean[c] - first[c]);
        }
        if (std::sqrt(d) >= kDistinctColours) {
            second = mean;
            break;
        }
    }
    return {first, second};
}

std::string colourText(const Colour& c) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f,%.4f,%.4f", c[0], c[1], c[2]);
    return text;
}

// Writes the table and the sheet from one loop, so line n and cell n describe the same flag. A
// table line is the number, the two colours and the codes, split by colons; commas separate the
// colour components and spaces the codes.
bool writeFlags(const std::vector<Flag>& flags, const fs::path& out) {
    std::string table;
    // Rounds up, so a partly filled last row still gets its place: (239 + 15) / 16 = 15.
    const int rows = static_cast<int>((flags.size() + kSheetColumns - 1) / kSheetColumns);
    const int sheetWidth = kSheetColumns * kCellWidth;
    std::vector<unsigned char> sheet(static_cast<std::size_t>(sheetWidth) * rows * kCellHeight * 4,
                                     0);
    for (std::size_t n = 0; n < flags.size(); ++n) {
        const auto [first, second] = dominantColours(flags[n].rgba);
        std::string codes;
        for (const std::string& code : flags[n].codes) {
            codes += (codes.empty() ? "" : " ") + code;
        }
        table += std::to_string(n) + ":" + colourText(first) + ":" + colourText(second) + ":" +
                 codes + "\n";
        // Flag 17, for example, is in column 1 of row 1, so its cell starts at pixel (40, 30).
        const int cellX = static_cast<int>(n % kSheetColumns) * kCellWidth;
        const int cellY = static_cast<int>(n / kSheetColumns) * kCellHeight;
        for (int y = 0; y < kCellHeight; ++y) {
            for (int x = 0; x < kCellWidth; ++x) {
                for (int c = 0; c < 4; ++c) {
                    // Each channel, alpha included, is averaged on its own over the 8 x 8 block.
                    // The sum is at most 64 * 255 = 16320.
                    int sum = 0;
                    for (int dy = 0; dy < kShrink; ++dy) {
                        for (int dx = 0; dx < kShrink; ++dx) {
                            const int sx = x * kShrink + dx;
                            const int sy = y * kShrink + dy;
                            sum +=
                                flags[n].rgba[static_cast<std::size_t>(sy * kSourceWidth + sx) * 4 +
                                              static_cast<std::size_t>(c)];
                        }
                    }
                    // Adding half the area rounds to the nearest value: a sum of 100 gives (100 +
                    // 32) / 64 = 2, where plain division would give 1.
                    const int area = kShrink * kShrink;
                    sheet[static_cast<std::size_t>((cellY + y) * sheetWidth + cellX + x) * 4 +
                          static_cast<std::size_t>(c)] =
                        static_cast<unsigned char>((sum + area / 2) / area);
                }
            }
        }
    }
    // If the table cannot be written the sheet is not attempted. The PNG writer returns zero on
    // failure and takes the row stride in bytes, hence sheetWidth * 4.
    return writeFile(out / "txt_flag_info.txt", table) &&
           stbi_write_png((out / "flags.png").string().c_str(), sheetWidth, rows * kCellHeight, 4,
                          sheet.data(), sheetWidth * 4) != 0;
}

// Merges the stem rules with the plain words. The set removes duplicates and sorts, so the output
// does not depend on the order of the input lines. The rules must go in first, because the words
// are checked against them.
std::string censorList(const Options& o) {
    std::set<std::string> entries;
    for (const std::string& line : lines(readFile(o.rules))) {
        if (line.front() != '#') {
            entries.insert(line);
        }
    }
    // The letters must match exactly: with a rule abc* the word abc is left out, but abcd is still
    // listed.
    for (const std::string& word : lines(readFile(o.words))) {
        // A stem rule of the same letters already masks the word.
        if (!entries.contains(word + "*") && !entries.contains("*" + word + "*")) {
            entries.insert(word);
        }
    }
    std::string text =
        "# Words the profanity censor masks in names shown to other players. Made by\n"
        "# tools/assets/make-assets.sh: the stem rules of tools/assets/censor-rules.txt and the\n"
        "# single ASCII words of the naughty-words lists (see CREDITS). One entry per line:\n"
        "#   word    the word standing alone only\n"
        "#   word*   also longer words that begin with it\n"
        "#   *word   also longer words that end with it\n"
        "#   *word*  any word that contains it\n";
    for (const std::string& e : entries) {
        text += e + "\n";
    }
    return text;
}

/// The names every font of the set can show and the censor leaves as they are.
std::string namesTable(const Options& o, const engine::ProfanityCensor& censor,
                       const engine::FontSet& fonts, int& kept, int& dropped) {
    std::string text;
    for (const std::string& name : lines(readFile(o.names))) {
        bool shown = true;
        // Walks the name by code points, not bytes, and stops at the first one that cannot be
        // shown. A replacement character rejects the name even if the fonts have a glyph for it.
        for (std::size_t at = 0; at < name.size() && shown;) {
            const engine::DecodedCodePoint cp = engine::decodeUtf8(name, at);
            at += cp.length;
            shown = cp.value != engine::kReplacementCharacter && fonts.hasGlyph(cp.value);
        }
        // The censor returns its text with matches masked, so an unchanged result means that
        // nothing in the name matched.
        if (shown && censor.censor(name) == name) {
            text += name + "\n";
            ++kept;
        } else {
            ++dropped;
        }
    }
    return text;
}

// Reads the arguments as pairs of flag and value, in any order, and gives up at the first unknown
// flag. The count of 11 is the program name plus five pairs.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        fs::path* target = flag == "--flags"   ? &o.flags
                           : flag == "--names" ? &o.names
                           : flag == "--words" ? &o.words
                           : flag == "--rules" ? &o.rules
                           : flag == "--out"   ? &o.out
                                               : nullptr;
        if (target == nullptr) {
            return false;
        }
        *target = argv[i + 1];
    }
    return argc == 11;
}

}  // namespace

// Gathers and checks the inputs before writing, so a wrong flag count or missing fonts leave the
// output folder untouched. It returns 2 for wrong arguments and 1 for a failed step.
int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: sprintline-make-assets --flags DIR --names FILE --words FILE "
                     "--rules FILE --out DIR\n");
        return 2;
    }
    const std::vector<Flag> flags = readFlags(o.flags);
    if (flags.size() != kFlagCount) {
        std::fprintf(stderr, "make-assets: %zu distinct flags in %s, not %zu\n", flags.size(),
                     o.flags.string().c_str(), kFlagCount);
        return 1;
    }
    engine::FontSet fonts;
    if (!fonts.load()) {
        std::fprintf(stderr, "make-assets: the game's fonts are missing\n");
        return 1;
    }
    const std::string words = censorList(o);
    // Built from the same text that is written out below, so the names are filtered by exactly the
    // list that is packaged with them.
    const engine::ProfanityCensor censor(words);
    int kept = 0, dropped = 0;
    const std::string names = namesTable(o, censor, fonts, kept, dropped);
    // A global setting of the PNG writer, which has to be in place before writeFlags saves the
    // sheet.
    stbi_write_png_compression_level = 9;
    // The writes stop at the first failure and files already written stay. The output folder must
    // exist, since opening a file for writing does not create it.
    if (!writeFlags(flags, o.out) || !writeFile(o.out / "txt_censored_words.txt", words) ||
        !writeFile(o.out / "txt_first_names.txt", names)) {
        std::fprintf(stderr, "make-assets: cannot write into %s\n", o.out.string().c_str());
        return 1;
    }
    std::printf("make-assets: %zu flags, %d first names (%d left out), %zu censored entries\n",
                flags.size(), kept, dropped, censor.entryCount());
    return 0;
}
