// A record file as the game reads it: the encrypted form, then the JSON inside, then the store's
// own load with its damage handling and backup.
#include "FuzzSupport.h"

#include "engine/core/JsonText.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/RecordStore.h"
#include "foundation/RecordEncryption.h"

namespace {

// Decodes for any password: the fuzzer reaches the JSON without having to forge a cipher.
class PassThroughEncoder final : public fp::IRecordEncoder {
public:
    std::string Encode(std::string_view json) override { return std::string(json); }
    std::optional<std::string> Decode(std::string_view stored) override { return std::string(stored); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        fp::fuzz::Quiet();
        return fp::fuzz::WorkFolder("records");
    }();
    const std::string_view bytes = fp::fuzz::Text(data, size);

    fp::EncryptedRecordEncoder encrypted(fp::EncryptedRecordEncoder::DefaultPassword);
    if (auto text = encrypted.Decode(bytes)) {
        fp::JsonTextError error;
        (void)fp::ParseJsonText(*text, error);
    }

    std::filesystem::remove_all(folder);
    fp::RecordStore store(folder);
    store.SetEncoder(std::make_shared<PassThroughEncoder>());
    fp::WriteFileAtomic(folder / "Record", bytes);
    if (auto value = store.LoadJson("Record")) store.SaveJson("Record", *value);
    return 0;
}
