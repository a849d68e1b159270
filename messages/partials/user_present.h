// Hand-written members of kavro.api.types.user.Present (included inside the class body): the
// main reward and the texts of the present box rows. Times are read in Japan time.

 public:
  // end_date plus 9 hours; the first instant of year 1 without end_date.
  ::base::DateTime EndDateLocal() const;
  // received_date plus 9 hours; the first instant of year 1 without received_date.
  ::base::DateTime ReceivedDateLocal() const;
  // The Japan server time.
  ::base::DateTime ServerTime() const;
  // The first reward, or null.
  std::shared_ptr<::kavro::api::types::Reward> MainReward() const;
  // The main reward's count from 2 on, else empty.
  std::string MainRewardCount() const;
  // "受け取り期限：y/M/d" of the Japan date, red when less than 7 days remain; "受け取り期限：1年以上"
  // without a deadline.
  std::string EndDateDisplay() const;
  // ReceivedDateLocal as "yyyy/MM/dd HH:mm:ss".
  std::string ReceivedDateDisplay() const;
