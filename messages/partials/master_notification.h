// Hand-written members of master Notification (included inside the class body): Japan-time
// views of the notice window and its tests. A row without start_date or end_date is never
// active or new; its views read as the first instant of year 1.

 public:
  // start_date plus 9 hours (calendar fields read as Japan time).
  ::base::DateTime StartDateTime() const;
  // end_date plus 9 hours.
  ::base::DateTime EndDateTime() const;
  // StartDateTime as "yyyy.MM.dd".
  std::string StartDateDisplay() const;
  // Any non-zero active status, and the Japan server time within the window, both ends included.
  bool IsActive() const;
  // StartDateTime falls on the Japan server time's calendar day.
  bool IsNewInformation() const;
  bool HasImage() const { return !Files().empty(); }
