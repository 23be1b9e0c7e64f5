#pragma once
// The product's own settings: its title and the addresses it opens.

namespace Product {

// Window text of every page and caption of the program's message boxes.
inline constexpr const char* kAppTitle = "Orbelworks Tessaro v1.0";
// Opened by "Software Homepage" and after Close.
inline constexpr const char* kHomePage = "https://www.orbelworks.example/tessaro";
// The about box's links and notice.
inline constexpr const char* kWebSite = "https://www.orbelworks.example";
inline constexpr const char* kSupportMail = "support@orbelworks.example";
inline constexpr const char* kSalesMail = "sales@orbelworks.example";
inline constexpr const char* kNotice = "\u00a9 2026 Orbelworks. All rights reserved.";

}  // namespace Product
