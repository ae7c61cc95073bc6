// Bytes set aside until it is known what becomes of them: kept in memory up to a bound, the
// rest in a scratch file, so holding a line of any length takes memory of a fixed size.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "cli/line_stream.h"

namespace tabiro::cli {

class HeldBytes {
  public:
    explicit HeldBytes(std::size_t inMemory) : inMemory_(inMemory) {}

    // False when the scratch file cannot be made or written.
    bool Add(std::string_view bytes);
    // Hands everything held to `write` in blocks of at most the bound, and empties it. False
    // when the scratch file cannot be read; a failed write only stops it (the writer tells).
    bool GiveOut(const Writer& write);
    void Clear();
    bool Empty() const { return memory_.empty() && inFile_ == 0; }

  private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::size_t inMemory_;
    std::string memory_;  // the first bytes held
    std::unique_ptr<std::FILE, Closer> file_;
    std::size_t inFile_ = 0;  // the bytes held after those, in the scratch file
};

}  // namespace tabiro::cli
