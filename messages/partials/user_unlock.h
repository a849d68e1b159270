// Hand-written members of kavro.api.types.user.Unlock (included inside the class body): the known
// admirals by master number, all or by faction, built anew on every read. An entry without a
// master row is in no list. An admiral's master row is data/user/unlock.h's AdmiralOf.

 public:
  using AdmiralList = std::vector<std::shared_ptr<::kavro::api::types::user::UnlockAdmiral>>;
  // The distinct master groups in list order (materials included).
  std::vector<int32_t> UnlockAdmiralGroup() const;
  // The real admirals (not experience materials), by master no; stable.
  AdmiralList AllList() const;
  // AllList of the faction tags 101, 102 and 103.
  AdmiralList AttrAllList() const;
  AdmiralList AttrElectList() const;
  AdmiralList AttrEndList() const;
  // The lists above less the admirals without a voice record holding an unlocked visible voice.
  AdmiralList AllListDisplay() const;
  AdmiralList AttrAllListDisplay() const;
  AdmiralList AttrElectListDisplay() const;
  AdmiralList AttrEndListDisplay() const;
