#pragma once
// The client's version and the identity text it signs every device message with.
#define CLIENT_VERSION "3.41"
#define CLIENT_IDENTITY "zorvel-" CLIENT_VERSION

// String array of the identities a message passed through on its way out.
#define SYS_VERSIONS_KEY 0xa0ff001cu
