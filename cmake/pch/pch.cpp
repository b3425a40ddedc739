// The target that builds the shared precompiled headers.
