#include "Platform/Security/SecKey.h"
#include "Crypt/SecKeyRSAPublicKey.h"
#include "Platform/Security/SecCertificate.h"
#include "tests/support/Files.h"
#include "tests/support/TestPki.h"

#include <gmock/gmock.h>

#include <functional>

namespace korvane {
namespace {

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
    const SecKey rsa = SecKeyCreateWithPEM(readFile(path("rsa")));
    EXPECT_EQ(SecKeyCopyAttributes(rsa), (SecKeyAttributes{kRsa, kPrivate, 1024}));
    for (const SecKey& each : {rsa, SecKeyCopyPublicKey(rsa)}) {
        const SecretBytes own = SecKeyCopyExternalRepresentation(each);
        EXPECT_EQ(SecKeyCopyExternalRepresentation(SecKeyCreateWithData(own, SecKeyCopyAttributes(each))),
                  own);
    }
}

bool isMade(const std::function<SecKey()>& make) {
    try {
        static_cast<void>(make());
        return true;
    } catch (const CFError&) {
        return false;
    }
}

TEST(SecKeyImport, ForeignAndDamagedKeysAreRefused) {
    for (const char* name : {"secp256k1", "ed25519", "explicit", "encrypted", "certificate"})
        EXPECT_FALSE(isMade([&] { return SecKeyCreateWithPEM(readFile(path(name))); })) << name;
    for (const char* text :
         {"", "-----BEGIN PRIVATE KEY-----", "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"})
        EXPECT_FALSE(isMade([&] { return SecKeyCreateWithPEM(text); })) << text;
    EXPECT_FALSE(isMade([] { return SecKeyCreateWithSubjectPublicKeyInfo(readPemAsDer(path("p256"))); }));
    const auto ofEd25519 = SecCertificateCreateWithData(readPemAsDer(path("ed25519.certificate")));
    EXPECT_FALSE(SecCertificateCopyKey(*ofEd25519));
    Bytes certificate = readPemAsDer(path("certificate"));
    certificate.push_back(0);
    EXPECT_FALSE(SecCertificateCreateWithData(certificate)) << "a byte behind the certificate";
    EXPECT_FALSE(SecCertificateCreateWithData({}));
}

TEST(SecKeyImport, PointsAndNumbersAreChecked) {
    const SecretBytes good = SecKeyCopyExternalRepresentation(SecKeyCreateRandomKey(kEc, 256));
    const auto isRefused = [&good](std::ptrdiff_t from, std::ptrdiff_t count, int value) {
        SecretBytes bytes = good;
        std::fill_n(bytes.begin() + from, count, static_cast<std::uint8_t>(value));
        return !isMade([&] { return SecKeyCreateWithData(bytes, {kEc, kPrivate, 256}); });
    };
    EXPECT_TRUE(isRefused(1, 32, 0)) << "x is not that of a point";
    EXPECT_TRUE(isRefused(64, 1, good[64] ^ 1)) << "y is not that of x";
    EXPECT_TRUE(isRefused(1, 64, 0xFF)) << "both coordinates beyond the field";
    EXPECT_TRUE(isRefused(0, 1, 2)) << "a compressed point";
    EXPECT_TRUE(isRefused(65, 32, 0)) << "the private number is 0";
    EXPECT_TRUE(isRefused(65, 32, 0xFF)) << "the private number is beyond the order";
    EXPECT_FALSE(isMade([&] { return SecKeyCreateWithData(good, {kEc, kPrivate, 255}); }));
    EXPECT_FALSE(isMade([] { return SecKeyCreateRandomKey(kEc, 224); }));
    EXPECT_FALSE(isMade([] { return SecKeyCreateWithRSAPrivateNumbers({}, Bytes{3}, Bytes{5}); }));
}

TEST(SecKeyImport, ReasonsAreThoseOfTheImport) {
    Bytes longer = readPemAsDer(path("p256"));
    longer.push_back(0);
    const auto reason = [&longer] {
        try {
            static_cast<void>(SecKeyCreateWithPKCS8(longer));
            return std::string();
        } catch (const CFError& error) {
            return error.localizedDescription();
        }
    };
    leaveOpenSSLError();
    EXPECT_EQ(reason(), "The bytes are not one key.") << "no error of the application's own";
}

TEST(SecKeyImport, RsaExponentsThatMakeAnythingASignatureAreRefused) {
    const SecKey rsa = SecKeyCopyPublicKey(SecKeyCreateWithPEM(readFile(path("rsa"))));
    const Bytes modulus = rsaPublicKeyComponents(rsa).modulus;
    for (const Bytes& exponent : std::vector<Bytes>{{3}, {1, 0, 1}, {0}, {1}, {2}, {1, 0, 0}}) {
        const bool isGood = exponent == Bytes{3} || exponent == Bytes{1, 0, 1};
        const Bytes der = representing(std::type_identity<Bytes>{}, {modulus, exponent});
        EXPECT_EQ(isMade([&] { return SecKeyCreateWithData(der, {kRsa, kPublic, 1024}); }), isGood);
        EXPECT_EQ(isMade([&] { return SecKeyCreateWithRSAPrivateNumbers(modulus, exponent, Bytes{5}); }),
                  isGood);
    }
    const TestIdentity ofOne = selfSigned({.key = TestKeyType::rsaOfOne});
    EXPECT_FALSE(SecCertificateCopyKey(ofOne.certificate()));
    EXPECT_FALSE(isMade([&] { return ofOne.privateKey(); }));
}

} // namespace
} // namespace korvane
