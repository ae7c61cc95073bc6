// Where things stand on the maker's web server, and how the program names itself there.
#pragma once

namespace tabiro::server {

// Under BASE = "http://HOST/":
inline constexpr char kProbePath[] = "soft/";  // any answer: the server is reachable
inline constexpr char kVersionFilePath[] = "soft/Attestation/Tabiro/Version.txt";
inline constexpr char kDefaultArchiveFolder[] = "soft/download/Tabiro/";
// The archive, its minisign signature beside it, and the updater inside it.
inline constexpr char kArchiveName[] = "TbrDL.lzh";
inline constexpr char kSignatureSuffix[] = ".minisig";
inline constexpr char kUpdaterName[] = "TbrDL.exe";

// The User-Agent of each request.
inline constexpr char kProbeAgent[] = "Tabiro";
inline constexpr char kTextAgent[] = "TabiroGet";
inline constexpr char kDownloadAgent[] = "TabiroGet_";

}  // namespace tabiro::server
