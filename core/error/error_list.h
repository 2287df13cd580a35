#pragma once

// The result code of most engine operations.
//
// The values are stable: they are stored in files, sent to peers and exposed
// to scripts, so the order below must never change.

enum Error {
	OK, // 0
	FAILED, ///< Generic failure.
	ERR_UNAVAILABLE, ///< Unsupported or unavailable feature.
	ERR_UNCONFIGURED, ///< The object has not been configured yet.
	ERR_UNAUTHORIZED, ///< Missing credentials for the requested resource.
	ERR_PARAMETER_RANGE_ERROR, ///< A parameter is out of its range.
	ERR_OUT_OF_MEMORY, ///< An allocation failed.
	ERR_FILE_NOT_FOUND,
	ERR_FILE_BAD_DRIVE,
	ERR_FILE_BAD_PATH,
	ERR_FILE_NO_PERMISSION, // 10
	ERR_FILE_ALREADY_IN_USE,
	ERR_FILE_CANT_OPEN,
	ERR_FILE_CANT_WRITE,
	ERR_FILE_CANT_READ,
	ERR_FILE_UNRECOGNIZED, // 15
	ERR_FILE_CORRUPT,
	ERR_FILE_MISSING_DEPENDENCIES,
	ERR_FILE_EOF,
	ERR_CANT_OPEN,
	ERR_CANT_CREATE, // 20
	ERR_QUERY_FAILED,
	ERR_ALREADY_IN_USE,
	ERR_LOCKED,
	ERR_TIMEOUT,
	ERR_CANT_CONNECT, // 25
	ERR_CANT_RESOLVE,
	ERR_CONNECTION_ERROR,
	ERR_CANT_ACQUIRE_RESOURCE,
	ERR_CANT_FORK,
	ERR_INVALID_DATA, ///< Data passed is invalid.
	ERR_INVALID_PARAMETER, ///< A parameter passed is invalid.
	ERR_ALREADY_EXISTS, ///< The thing being created already exists.
	ERR_DOES_NOT_EXIST, ///< The thing being looked up does not exist.
	ERR_DATABASE_CANT_READ,
	ERR_DATABASE_CANT_WRITE, // 35
	ERR_COMPILATION_FAILED,
	ERR_METHOD_NOT_FOUND,
	ERR_LINK_FAILED,
	ERR_SCRIPT_FAILED,
	ERR_CYCLIC_LINK, // 40
	ERR_INVALID_DECLARATION,
	ERR_DUPLICATE_SYMBOL,
	ERR_PARSE_ERROR,
	ERR_BUSY,
	ERR_SKIP, // 45
	ERR_HELP, ///< Help was asked for; used by the command line to exit cleanly.
	ERR_BUG, ///< An internal fault of the engine.
	ERR_PRINTER_ON_FIRE, ///< The printer is on fire. Really.
	ERR_MAX, // Not a code: the number of codes.
};

/// Display names of the codes ("OK", "Failed", …, "Printer on fire"), indexed by `Error`.
extern const char *error_names[];
