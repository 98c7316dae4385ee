#include "Platform/Security/SecKey.h"
#include "Crypt/SecKeyRSAPublicKey.h"
#include "Platform/Security/SecCertificate.h"
#include "tests/support/Files.h"
#include "tests/support/TestPki.h"

#include <gmock/gmock.h>

#include <thread>

namespace korvane {
namespace {

using enum SecKeyAlgorithm;
using enum SecKeyOperationType;

constexpr auto kRsa = SecKeyType::kSecAttrKeyTypeRSA;
constexpr auto kEc = SecKeyType::kSecAttrKeyTypeEC;
constexpr auto kPublic = SecKeyClass::kSecAttrKeyClassPublic;
constexpr auto kPrivate = SecKeyClass::kSecAttrKeyClassPrivate;

std::string path(const std::string& name) {
    return std::string(KORVANE_KEYS "/") + name + ".pem";
}

TEST(SecKeyImport, EveryFormGivesTheSameKey) {
    const SecKey pem = SecKeyCreateWithPEM(readFile(path("p256")));
    const SecKey pkcs8 = SecKeyCreateWithPKCS8(readPemAsDer(path("p256")));
    const SecretBytes bytes = SecKeyCopyExternalRepresentation(pem);
    EXPECT_EQ(bytes.size(), 97U);
    EXPECT_EQ(SecKeyCopyAttributes(pem), (SecKeyAttributes{kEc, kPrivate, 256}));
    EXPECT_EQ(SecKeyCopyExternalRepresentation(pkcs8), bytes);
    EXPECT_EQ(SecKeyCopyExternalRepresentation(SecKeyCreateWithData(bytes, {kEc, kPrivate, 256})), bytes);

    const SecretBytes point(bytes.begin(), bytes.begin() + 65);
    for (const SecKey& key :
         {SecKeyCreateWithPEM(readFile(path("p256.pub"))),
          SecKeyCreateWithSubjectPublicKeyInfo(readPemAsDer(path("p256.pub"))),
          SecKeyCreateWithSubjectPublicKeyInfo(readPemAsDer(path("p256.compressed.pub"))),
          *SecCertificateCopyKey(*SecCertificateCreateWithData(readPemAsDer(path("certificate")))),
          SecKeyCreateWithData(point, {kEc, kPublic, 256}), SecKeyCopyPublicKey(pem)}) {
        EXPECT_EQ(SecKeyCopyExternalRepresentation(key), point);
        EXPECT_EQ(SecKeyCopyAttributes(key), (SecKeyAttributes{kEc, kPublic, 256}));
    }
}

TEST(SecKeyImport, RsaKeysRoundTripInBothClasses) {
    const SecKey key = SecKeyCreateWithPEM(readFile(path("rsa")));
    EXPECT_EQ(SecKeyCopyAttributes(key), (SecKeyAttributes{kRsa, kPrivate, 1024}));
    EXPECT_EQ(SecKeyGetBlockSize(key), 128U);
    for (const SecKey& each : {key, SecKeyCopyPublicKey(key)}) {
        const SecKeyAttributes attributes = SecKeyCopyAttributes(each);
        const SecretBytes bytes = SecKeyCopyExternalRepresentation(each);
        EXPECT_EQ(SecKeyCopyExternalRepresentation(SecKeyCreateWithData(bytes, attributes)), bytes);
    }
}

TEST(SecKeyImport, ForeignAndDamagedKeysAreRefused) {
    for (const char* name : {"secp256k1", "ed25519", "explicit", "encrypted", "certificate"})
        EXPECT_THROW(static_cast<void>(SecKeyCreateWithPEM(readFile(path(name)))), CFError) << name;
    for (const char* text :
         {"", "-----BEGIN PRIVATE KEY-----", "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"})
        EXPECT_THROW(static_cast<void>(SecKeyCreateWithPEM(text)), CFError) << text;

    Bytes der = readPemAsDer(path("p256"));
    EXPECT_THROW(static_cast<void>(SecKeyCreateWithSubjectPublicKeyInfo(der)), CFError);
    der.push_back(0);
    EXPECT_THROW(static_cast<void>(SecKeyCreateWithPKCS8(der)), CFError) << "a byte behind the key";

    Bytes certificate = readPemAsDer(path("certificate"));
    EXPECT_FALSE(
        SecCertificateCopyKey(*SecCertificateCreateWithData(readPemAsDer(path("ed25519.certificate")))));
    certificate.push_back(0);
    EXPECT_FALSE(SecCertificateCreateWithData(certificate)) << "a byte behind the certificate";
    EXPECT_FALSE(SecCertificateCreateWithData({}));
}

TEST(SecKeyImport, PointsAndNumbersAreChecked) {
    const SecKey key = SecKeyCreateRandomKey(kEc, 256);
    const SecretBytes good = SecKeyCopyExternalRepresentation(key);
    const auto with = [&good](std::size_t from, std::size_t count, std::uint8_t value) {
        SecretBytes bytes = good;
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), count, value);
        return bytes;
    };
    const struct {
        const char* why;
        SecretBytes bytes;
    } rows[] = {
        {"x is not that of a point", with(1, 32, 0)},
        {"y is not that of x", with(64, 1, static_cast<std::uint8_t>(good[64] ^ 1U))},
        {"both coordinates beyond the field", with(1, 64, 0xFF)},
        {"a compressed point", with(0, 1, 2)},
        {"the private number is 0", with(65, 32, 0)},
        {"the private number is beyond the order", with(65, 32, 0xFF)},
        {"too short", SecretBytes(good.begin(), good.end() - 1)},
        {"nothing", {}},
    };
    for (const auto& row : rows)
        EXPECT_THROW(static_cast<void>(SecKeyCreateWithData(row.bytes, {kEc, kPrivate, 256})), CFError)
            << row.why;
    EXPECT_THROW(static_cast<void>(SecKeyCreateWithData(good, {kEc, kPrivate, 255})), CFError);
    EXPECT_THROW(static_cast<void>(SecKeyCreateRandomKey(kEc, 224)), CFError);
    EXPECT_THROW(static_cast<void>(SecKeyCreateWithRSAPrivateNumbers({}, Bytes{3}, Bytes{5})), CFError);
}

TEST(SecKeyImport, RsaExponentsThatMakeAnythingASignatureAreRefused) {
    const RSAPublicKeyComponents good =
        rsaPublicKeyComponents(SecKeyCopyPublicKey(SecKeyCreateWithPEM(readFile(path("rsa")))));
    const struct {
        Bytes exponent;
        bool isGood;
    } rows[] = {{{3}, true}, {{1, 0, 1}, true}, {{0}, false}, {{1}, false}, {{2}, false}, {{1, 0, 0}, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.exponent));
        const auto isMade = [](const auto& make) {
            try {
                static_cast<void>(make());
                return true;
            } catch (const CFError&) {
                return false;
            }
        };
        const Bytes der = representing(std::type_identity<Bytes>{}, {good.modulus, row.exponent});
        EXPECT_EQ(isMade([&] { return SecKeyCreateWithData(der, {kRsa, kPublic, 1024}); }), row.isGood);
        EXPECT_EQ(
            isMade([&] { return SecKeyCreateWithRSAPrivateNumbers(good.modulus, row.exponent, Bytes{5}); }),
            row.isGood);
    }
    EXPECT_FALSE(SecCertificateCopyKey(selfSigned({.key = TestKeyType::rsaOfOne}).certificate()));
    EXPECT_THROW(static_cast<void>(selfSigned({.key = TestKeyType::rsaOfOne}).privateKey()), CFError);
}

TEST(SecKeyImport, FailuresTellNoErrorThatStoodThereBefore) {
    const ForeignOpenSSLError foreign;
    Bytes der = readPemAsDer(path("p256"));
    der.push_back(0);
    try {
        static_cast<void>(SecKeyCreateWithPKCS8(der));
        ADD_FAILURE() << "raised nothing";
    } catch (const CFError& error) {
        EXPECT_EQ(error.localizedDescription(), "The bytes are not one key.");
    }
    EXPECT_TRUE(ForeignOpenSSLError::stands());
}

TEST(SecKeyAlgorithms, TypeAndClassMustSuit) {
    const SecKey ec = SecKeyCreateRandomKey(kEc, 256);
    const SecKey rsa = SecKeyCreateWithPEM(readFile(path("rsa")));
    const auto es256 = kSecKeyAlgorithmECDSASignatureMessageX962SHA256;
    EXPECT_TRUE(SecKeyIsAlgorithmSupported(ec, kSecKeyOperationTypeSign, es256));
    EXPECT_FALSE(SecKeyIsAlgorithmSupported(ec, kSecKeyOperationTypeVerify, es256));
    EXPECT_TRUE(SecKeyIsAlgorithmSupported(SecKeyCopyPublicKey(ec), kSecKeyOperationTypeVerify, es256));
    EXPECT_FALSE(SecKeyIsAlgorithmSupported(rsa, kSecKeyOperationTypeSign, es256));
    EXPECT_FALSE(
        SecKeyIsAlgorithmSupported(rsa, kSecKeyOperationTypeSign, kSecKeyAlgorithmRSAEncryptionOAEPSHA256));
    EXPECT_THROW(static_cast<void>(SecKeyCreateSignature(SecKeyCopyPublicKey(ec), es256, {})), CFError);
    EXPECT_THROW(static_cast<void>(SecKeyCopyKeyExchangeResult(ec, SecKeyCreateRandomKey(kEc, 384))),
                 CFError);
}

TEST(SecKeyAlgorithms, OneKeyServesManyThreads) {
    const SecKey key = SecKeyCreateWithPEM(readFile(path("rsa")));
    const auto rs256 = kSecKeyAlgorithmRSASignatureMessagePKCS1v15SHA256;
    const Bytes signature = SecKeyCreateSignature(key, rs256, Bytes(10));
    const SecKey publicKey = SecKeyCopyPublicKey(key);
    std::atomic<int> verified = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread)
        threads.emplace_back([&] {
            for (int count = 0; count < 50; ++count)
                verified += SecKeyVerifySignature(publicKey, rs256, Bytes(10), signature) ? 1 : 0;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(verified, 200);
    EXPECT_FALSE(SecKeyVerifySignature(publicKey, rs256, Bytes(11), signature));
}

} // namespace
} // namespace korvane
