# Debian libraries, found through pkg-config.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)

pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(YAMLCPP REQUIRED IMPORTED_TARGET yaml-cpp)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(IMAGES REQUIRED IMPORTED_TARGET libwebp libtiff-4)
pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlienc libbrotlidec)
pkg_check_modules(LIBGIT2 REQUIRED IMPORTED_TARGET libgit2)
# zlib, which libgit2 links too: the history inflates its loose objects itself.
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET libssl libcrypto)
pkg_check_modules(GUMBO REQUIRED IMPORTED_TARGET gumbo)
# The desktop credential store (Secret Service), for the assistant's keys.
pkg_check_modules(SECRET REQUIRED IMPORTED_TARGET libsecret-1)

if(NOT VORIN_FUZZ)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
endif()

if(VORIN_DESKTOP AND NOT VORIN_FUZZ)
  pkg_check_modules(DESKTOP IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1 fontconfig)
endif()
