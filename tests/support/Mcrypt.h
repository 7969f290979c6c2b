// libmcrypt's Rijndael: an implementation independent of ours, for the cipher cross-checks.
// Only the engine and foundation test programs link it, and only where it is installed
// (FROSTPATH_HAVE_MCRYPT); tests that need it skip without it.
#pragma once

#ifdef FROSTPATH_HAVE_MCRYPT
#include <mcrypt.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace fp::test {

// libmcrypt's "rijndael-N" fixes the block at N bits and takes 16/24/32-byte keys. It does no
// padding of its own: `data` is whole blocks. `iv` is ignored in "ecb" mode.
inline std::vector<uint8_t> McryptRijndael(std::size_t blockBytes, const char* mode, const std::vector<uint8_t>& key,
                                           const std::vector<uint8_t>& iv, std::vector<uint8_t> data, bool encrypt) {
    std::string name = "rijndael-" + std::to_string(blockBytes * 8);
    std::string modeName = mode;
    MCRYPT td = mcrypt_module_open(name.data(), nullptr, modeName.data(), nullptr);
    if (td == MCRYPT_FAILED) throw std::runtime_error("mcrypt_module_open failed for " + name + " " + modeName);
    std::vector<uint8_t> keyCopy = key, ivCopy = iv;
    if (mcrypt_generic_init(td, keyCopy.data(), int(keyCopy.size()), ivCopy.empty() ? nullptr : ivCopy.data()) < 0) {
        mcrypt_module_close(td);
        throw std::runtime_error("mcrypt_generic_init failed");
    }
    if (encrypt) mcrypt_generic(td, data.data(), int(data.size()));
    else mdecrypt_generic(td, data.data(), int(data.size()));
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    return data;
}

} // namespace fp::test
#endif
