# Third-party libraries, all from Debian packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(CURL REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
# Navigation meshes, paths, crowds and obstacles (our find module: Debian ships no config for it).
find_package(Recast REQUIRED)

# Debian's Bullet CMake config exports no targets; pkg-config does.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY IMPORTED_TARGET epoxy)
# Interface text: HarfBuzz shapes, FreeType rasterises. Icons: librsvg rasterises the SVG set.
pkg_check_modules(HARFBUZZ IMPORTED_TARGET harfbuzz)
pkg_check_modules(FREETYPE IMPORTED_TARGET freetype2)
pkg_check_modules(RSVG IMPORTED_TARGET librsvg-2.0 cairo)

if(NOT TARGET glm::glm AND TARGET glm)
  add_library(glm::glm ALIAS glm)
endif()
