// A signature file as the network might deliver it, against the release key and the digest of
// the fixed archive the seeds were signed for.
#include <cstdint>
#include <string_view>

#include "update/signature.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tabiro::Blake2b512 digest = tabiro::HashBytes("fuzz seed archive");
    const std::string_view signature(reinterpret_cast<const char*>(data), size);
    const tabiro::SignatureCheck check = tabiro::CheckSignature(
        signature, digest,
        {"RWTxvEHvF33Serze7nQLYl/CEqVOuIGNrM/D/LRcAtnY3mzoct241FRq", "TbrDL.lzh", "1.03"});
    (void)tabiro::SignatureFailureReason(check);
    return 0;
}
