/*
 * Keeps bytes in the order they came: a string up to the bound, then a scratch file for the rest;
 * GiveOut replays both parts and empties them.
 */
#include "cli/held_bytes.h"

#include <algorithm>

namespace tabiro::cli {

bool HeldBytes::Add(std::string_view bytes) {
    // Once any byte is in the file, memory takes no more, which keeps the order: with a bound of
    // 10 and 8 bytes held, 5 new bytes put 2 in memory and 3 in the file.
    const std::size_t room = inFile_ > 0 ? 0 : inMemory_ - std::min(inMemory_, memory_.size());
    const std::size_t kept = std::min(room, bytes.size());
    memory_.append(bytes.substr(0, kept));
    bytes.remove_prefix(kept);
    if (bytes.empty()) return true;
    if (!file_) file_.reset(std::tmpfile());  // removed by the system when closed
    if (!file_ || std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
        return false;
    }
    inFile_ += bytes.size();
    return true;
}

bool HeldBytes::GiveOut(const Writer& write) {
    bool readable = true;
    bool written = memory_.empty() || write(memory_);
    if (written && inFile_ > 0) {
        readable = std::fflush(file_.get()) == 0 && std::fseek(file_.get(), 0, SEEK_SET) == 0;
        std::string block(std::max<std::size_t>(inMemory_, 1), '\0');
        for (std::size_t left = inFile_; readable && written && left > 0;) {
            const std::size_t n =
                std::fread(block.data(), 1, std::min(left, block.size()), file_.get());
            readable = n > 0;
            written = write(std::string_view(block).substr(0, n));
            left -= n;
        }
    }
    Clear();
    return readable;
}

void HeldBytes::Clear() {
    memory_.clear();
    // Rewinding keeps the file open for reuse; inFile_ alone says how much of it counts.
    if (file_) std::rewind(file_.get());
    inFile_ = 0;
}

}  // namespace tabiro::cli
