/*
 * Turns a race recording into one separated text and reads it back. The writer walks PathView
 * members and the reader PathFields members through matching tables of member pointers, so the
 * order of those tables is part of the text format. Reading checks the total size, the field split
 * and the path length before any list is allocated, then parses the entries list by list. The
 * first failure ends the read with its reason, and no partly filled recording is handed out.
 */
#include "game/core/PathFields.h"

#include <array>
#include <optional>
#include <type_traits>

#include "game/core/FieldCursor.h"

namespace game {
namespace {

/// Path data fields before the lists: the length and the lean lock tick.
constexpr std::size_t kFirstListField = 2;

// The lists in field order, once for writing and once for reading.
constexpr std::array kMotionViews{&PathView::velMagPath, &PathView::velPathY, &PathView::posPathY,
                                  &PathView::posPathZ};
// The hurdle list must stay last, because a flat race is written by leaving off the final entry of
// this table.
constexpr std::array kInputViews{&PathView::rightInputPath, &PathView::leftInputPath,
                                 &PathView::hurdleInputPath};
constexpr std::array kMotionLists{&PathFields::velMagPath, &PathFields::velPathY,
                                  &PathFields::posPathY, &PathFields::posPathZ};
// Must follow the order of kInputViews, or a text would be read back into the wrong lists.
constexpr std::array kInputLists{&PathFields::rightInputPath, &PathFields::leftInputPath,
                                 &PathFields::hurdleInputPath};

// Writes exactly `count` entries whatever the size of the list; a zero or negative count writes
// none.
template <class T>
void appendEntries(std::string& out, std::span<const T> list, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t index = static_cast<std::size_t>(i);
        const T value = index < list.size() ? list[index] : T{};
        if constexpr (std::is_same_v<T, float>) {
            appendReal(out, value);
        } else {
            appendInteger(out, value);
        }
        out += kListSeparator;
    }
}

std::optional<float> parseMotion(std::string_view entry) {
    return parseReal(entry);
}

std::optional<std::int32_t> parseInput(std::string_view entry) {
    const std::optional<std::int32_t> value = parseInteger(entry);
    if (value && *value != 0 && *value != 1) {
        return std::nullopt;
    }
    return value;
}

/// Reads entries 0 to count - 1 of `list` into `into`; the reason it cannot, or nothing.
template <class T, class Parse>
std::optional<std::string> readEntries(std::string_view list, std::int32_t count,
                                       std::vector<T>& into, Parse parse) {
    FieldCursor entries(list, kListSeparator);
    // Only `count` entries are taken, so the empty field after the closing "," is not parsed:
    // "1,0," with count 2 stops after "0". With count 3 that empty field is entry 2 and is refused
    // as not valid, while "1,0" with count 3 runs out of entries.
    for (std::int32_t i = 0; i < count; ++i) {
        const std::optional<std::string_view> entry = entries.next();
        if (!entry) {
            return "has fewer entries than the path length";
        }
        const std::optional<T> value = parse(*entry);
        if (!value) {
            return "has entry " + std::to_string(i) + " that is not a valid value";
        }
        into[static_cast<std::size_t>(i)] = *value;
    }
    return std::nullopt;
}

Decoded<PathFields> refuse(std::string reason) {
    return Decoded<PathFields>::refused(std::move(reason));
}

}  // namespace

// The spans borrow the lists of `paths`, which must outlive the view and not be resized while it
// is in use.
PathView viewOf(const PathFields& paths) {
    return {paths.pathLength,     paths.leanLockTick,  paths.velMagPath,
            paths.velPathY,       paths.posPathY,      paths.posPathZ,
            paths.rightInputPath, paths.leftInputPath, paths.hurdleInputPath};
}

std::string encodePathFields(const PathView& paths, bool withHurdleInputs) {
    std::string out;
    appendInteger(out, paths.pathLength);
    out += kFieldSeparator;
    appendInteger(out, paths.leanLockTick);
    for (const auto list : kMotionViews) {
        out += kFieldSeparator;
        appendEntries(out, paths.*list, paths.pathLength);
    }
    const std::size_t inputLists = withHurdleInputs ? kInputViews.size() : kInputViews.size() - 1;
    for (std::size_t k = 0; k < inputLists; ++k) {
        out += kFieldSeparator;
        appendEntries(out, paths.*kInputViews[k], paths.pathLength);
    }
    return out;
}

Decoded<PathFields> decodePathFields(std::string_view pathData) {
    if (pathData.size() > kMaxPathDataLength) {
        return refuse("path data is longer than " + std::to_string(kMaxPathDataLength) + " bytes");
    }
    std::array<std::string_view, kHurdlePathDataFieldCount> texts;
    const std::optional<std::size_t> count = splitFields(pathData, kFieldSeparator, texts);
    if (!count) {
        return refuse("path data has more than 9 fields");
    }
    // texts[0] is filled even for the empty text, which splits into one empty field, so the length
    // can be checked before the field count.
    const std::optional<std::int32_t> length = parseInteger(texts[0]);
    if (!length) {
        return refuse("path length is not an integer");
    }
    if (*length < 0 || *length > kMaxPathLength) {
        return refuse("path length " + std::to_string(*length) + " is outside 0 to " +
                      std::to_string(kMaxPathLength));
    }
    if (*count < kFlatPathDataFieldCount) {
        return refuse("path data has " + std::to_string(*count) + " fields, not 8 or 9");
    }
    const std::optional<std::int32_t> leanLockTick = parseInteger(texts[1]);
    if (!leanLockTick) {
        return refuse("lean lock tick is not an integer");
    }

    PathFields paths;
    paths.pathLength = *length;
    paths.leanLockTick = *leanLockTick;
    // One size for every list: a length of 300 gives 800 entries, the last 500 left at zero.
    const std::size_t capacity = static_cast<std::size_t>(*length + kPathCapacitySlack);
    std::size_t field = kFirstListField;
    for (const auto list : kMotionLists) {
        (paths.*list).assign(capacity, 0.0f);
        if (auto why = readEntries(texts[field], *length, paths.*list, parseMotion)) {
            return refuse("path field " + std::to_string(field) + " " + *why);
        }
        ++field;
    }
    // With 8 fields the hurdle list comes up at field 8, which is not below the count, so it is
    // zero-filled and not read.
    for (const auto list : kInputLists) {
        (paths.*list).assign(capacity, 0);
        // A flat-race recording has no hurdle field: its hurdle inputs stay 0.
        if (field < *count) {
            if (auto why = readEntries(texts[field], *length, paths.*list, parseInput)) {
                return refuse("path field " + std::to_string(field) + " " + *why);
            }
        }
        ++field;
    }
    return paths;
}

}  // namespace game
