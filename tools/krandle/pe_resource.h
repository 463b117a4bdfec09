// Finding a resource in a Windows PE executable (a game built on Windows carries its module image as
// resource 1111 of type RT_RCDATA).
//
// A pure function over the file's bytes: every header field, offset, size and count is checked against
// the bytes given before it is used, the resource tree is walked at most three levels deep, and a
// malformed file gives an error, never an access outside the span.
#pragma once
#include <cstdint>
#include <span>
#include <string>

constexpr uint32_t kResourceTypeRcData = 10;  // RT_RCDATA
constexpr uint32_t kModuleResourceId = 1111;

enum class PeLookup {
  Found,      // `data` is the resource's bytes, inside the file
  NotPe,      // no MZ header leading to a "PE\0\0" signature: some other kind of file
  Malformed,  // a PE file whose headers or resource tree do not fit the file
  Missing,    // a well-formed PE file without that resource
};

// Looks up the resource with integer identifier `id` of integer type `type`; of several languages the
// first is taken. On anything but Found, `error` says why.
PeLookup findPeResource(std::span<const uint8_t> file, uint32_t type, uint32_t id,
                        std::span<const uint8_t>& data, std::string& error);
