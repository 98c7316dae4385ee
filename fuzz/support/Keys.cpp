#include "fuzz/support/Keys.h"

#include "fuzz/support/Fuzz.h"

#include <array>

namespace korvane::fuzzing {

namespace {

constexpr std::string_view kRsaPem = R"(-----BEGIN PRIVATE KEY-----
MIICdwIBADANBgkqhkiG9w0BAQEFAASCAmEwggJdAgEAAoGBALFJpmml+6dUuwYD
sQpMPePymszHiIU9eXltxYllP3P1+9ogt6DSdsY8yuPa7sVC6TACWiKAgPnC2pJS
C9DYW5Mo4yiMhDMBppCyyd6/+RcC2KNxNA8sTjX1F0uR4W38qk1vl3Dfh/8XkVUl
9YihtspbeK3iW3uf9UbXWC8LeA5tAgMBAAECgYBQnGNtcEpfyFgNoQoT25zck8gt
SqDZrJ0aSH5kPcQ/Tt7ITM4R8wCMnMHIHxkoWoc7DCa9v15lsmK9206CFI52NoO5
JsO/YRFVg4jhYMSXV9rg0WHM5wqTz67NX4I32vhHQmLyQBCqHRFuDuwnPs0kURQd
le/XeBuSC9LUItoCIQJBANhdSj4YcR6/GQ80Zj8IEGbRe74rS8yVgeaxUwCPMnlg
ScmlAJcJP0ga1mCw+ALl87K6/pMOIRVbi+gOfX3ervUCQQDRw82RLEuS/E3JCWoF
v5WTRZ0ZqhA2U5KXrO5m5yTUzpQOL+jZANS9eAgpZJK5vH6IKRuzW0sPoVCM4VlT
0MaZAkEAyQasg1M8Tv/orZrW4PuCGbXLDh62F4hVoFzjLKLfl6xiAms/SBV8aWce
BcqHNFIpAcgB3eoDzQ84x0wnRrqOvQJBALNmVL+eNJxnMFeJt6Vm7xPfa7bxXaA4
5ZzXB6X2deeTLcjcbLZ7IXdR2xkbrOkxLr5g+hHxOEcL3go/CNjIK7ECQGMKjUUS
p7X7THrN7ykHNG/I3G+DK60/DFy2/jo/XeDCEkFVgz7IIB2nqnDJQHNRDdnZED3D
X93zXQ5LDqcPvvE=
-----END PRIVATE KEY-----
)";

constexpr std::string_view kEcJwk =
    R"({"kty":"EC","crv":"P-256","x":"weNJy2HscCSM6AEDTDg04biOvhFhyyWvOHQfeF_PxMQ",)"
    R"("y":"e8lnCO-AlStT-NJVX-crhB7QRYhiix03illJOVAOyck",)"
    R"("d":"VEmDZpDXXK8p8N0Cndsxs924q6nS1RXFASRl6BfUqdw"})";

Keys makeKeys() {
    const SecKey rsa = SecKeyCreateWithPEM(kRsaPem);
    const ECPrivateKey ec = ECPrivateKey::make(asBytes(kEcJwk));
    const auto ecSecKey = ec.converted<SecKey>();
    return {rsa, SecKeyCopyPublicKey(rsa), ec, ec.getPublic(), ecSecKey, SecKeyCopyPublicKey(ecSecKey)};
}

constexpr auto kShared = [] {
    std::array<std::uint8_t, 64> bytes{};
    for (std::size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<std::uint8_t>(7 * index + 1);
    return bytes;
}();

} // namespace

ByteView Keys::shared(std::size_t length) {
    require(length <= kShared.size(), "There is no shared key of this length.");
    return ByteView(kShared).first(length);
}

const Keys& keys() {
    static const Keys made = makeKeys();
    return made;
}

} // namespace korvane::fuzzing
