#pragma once
// The hashing a split's manifest costs, done again on its own: the content
// hash of every document it records, read from the source, and the hash of
// every output file. Timed by the benchmark against the split itself.

// Returns 0 when the manifest was read and every hash was made.
int HashManifestWork(const char* manifestPath);
