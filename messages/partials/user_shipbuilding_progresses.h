// Hand-written members of kavro.api.types.user.ShipbuildingProgresses (included inside the class
// body).

 public:
  // Building docks whose build has ended (waiting to be collected).
  int32_t NotificationCount() const;
  int32_t IsBuildingCount() const;
  // NotificationCount with at least two digits.
  std::string NotificationCountDisplay() const;
